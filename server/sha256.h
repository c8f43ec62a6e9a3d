// The name of a submitted replay: the SHA-256 of its bytes, so the same
// file sent twice is known as the same submission.
#pragma once

#include <string>

// 64 lowercase hexadecimal digits.
std::string Sha256Hex(const std::string& bytes);
