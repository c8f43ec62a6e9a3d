// The squeeze of a replay's bytes: an adaptive binary range coder over each
// byte, predicted from the three bytes before it. A pass of a replay is a few
// bytes that mostly repeat the passes before, so it costs a bit or two.
#pragma once

#include <cstddef>
#include <string>

std::string PackBytes(const std::string& raw);
// False when packed does not hold exactly size bytes (cut short, or longer
// than its coder could have written); never reads past packed or makes more
// than size bytes.
bool UnpackBytes(const std::string& packed, std::size_t size, std::string& raw);
