// The console's number texts by hand, over printf and strtod: the shortest
// digits that read back exactly, laid out as the C++ library lays them out.
#include "platform/numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The shortest text of value (a double, or a float widened to one) that
// reads back as itself in the precision given by readsBack.
std::string ShortestText(double value, int mostDigits, bool (*readsBack)(const char*, double)) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  // The fewest digits of the correctly rounded scientific form that read back.
  char scientific[40];
  for (int precision = 0; precision < mostDigits; ++precision) {
    std::snprintf(scientific, sizeof scientific, "%.*e", precision, value);
    if (readsBack(scientific, value)) break;
  }
  std::string text = scientific;
  std::string sign = text[0] == '-' ? "-" : "";
  if (!sign.empty()) text.erase(0, 1);
  size_t e = text.find('e');
  int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  // Scientific: d[.ddd]e+XX with at least two exponent digits.
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string sci = digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + exponentText;
  // Fixed: the same digits with the point where the exponent puts it.
  std::string fixed;
  int count = static_cast<int>(digits.size());
  if (exponent >= count - 1) {
    // A whole number is written out exactly, as printf's fixed form does.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
    fixed = whole;
  } else if (exponent >= 0) {
    fixed = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
  } else {
    fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
  }
  return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

bool DoubleReadsBack(const char* text, double value) { return std::strtod(text, nullptr) == value; }
bool FloatReadsBack(const char* text, double value) { return std::strtof(text, nullptr) == static_cast<float>(value); }

// What strtod would take but the library's reading does not: a sign '+',
// blanks, hex, a NUL inside.
bool PlainNumberText(const char* first, const char* last) {
  if (first == last) return false;
  const char* body = *first == '-' ? first + 1 : first;
  if (body == last) return false;
  if (*body == '+' || *body == '-' || std::isspace(static_cast<unsigned char>(*body))) return false;
  if (last - body >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return false;
  return std::string(first, last).find('\0') == std::string::npos;
}

template <typename Number>
bool ReadText(const char* first, const char* last, Number& value, Number (*read)(const char*, char**)) {
  if (!PlainNumberText(first, last)) return false;
  std::string text(first, last);
  errno = 0;
  char* end = nullptr;
  Number parsed = read(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return false;
  // Beyond the range either way; a tiny value that still has digits left
  // (a subnormal) is a value.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return false;
  value = parsed;
  return true;
}

}  // namespace

std::string ShortestNumberTextByHand(double value) { return ShortestText(value, 17, DoubleReadsBack); }
std::string ShortestNumberTextByHand(float value) { return ShortestText(value, 9, FloatReadsBack); }

bool ReadNumberTextByHand(const char* first, const char* last, double& value) {
  return ReadText<double>(first, last, value, std::strtod);
}

bool ReadNumberTextByHand(const char* first, const char* last, float& value) {
  return ReadText<float>(first, last, value, std::strtof);
}
