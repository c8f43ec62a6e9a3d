// The console's number texts on the desktop: the C++ library's own.
#include <charconv>

#include "platform/numbers.h"

namespace {

// Number stays float for a float: widened to double first, 0.1f would come out as
// 0.10000000149011612, not 0.1.
template <typename Number>
std::string Shortest(Number value) {
  // The longest double text, such as -1.7976931348623157e+308, takes 24 characters.
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

template <typename Number>
bool Read(const char* first, const char* last, Number& value) {
  Number parsed = 0;
  auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
  // from_chars stops at the first character that does not fit: "1.5x" gives 1.5 with end at the x,
  // and is refused with value left untouched.
  if (error != std::errc() || end != last) return false;
  value = parsed;
  return true;
}

}  // namespace

std::string ShortestNumberText(double value) { return Shortest(value); }
std::string ShortestNumberText(float value) { return Shortest(value); }
bool ReadNumberText(const char* first, const char* last, double& value) { return Read(first, last, value); }
bool ReadNumberText(const char* first, const char* last, float& value) { return Read(first, last, value); }
