// The console's number texts on the desktop: the C++ library's own.
#include <charconv>

#include "platform/numbers.h"

std::string ShortestNumberText(double value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

bool ReadNumberText(const char* first, const char* last, double& value) {
  double parsed = 0;
  auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
  if (error != std::errc() || end != last) return false;
  value = parsed;
  return true;
}
