// SHA-256, for names nobody can make two things share: a submitted
// replay's by its bytes, a game's identity by what was played.
#pragma once

#include <string>

// 64 lowercase hexadecimal digits.
std::string Sha256Hex(const std::string& bytes);
