// The arithmetic every module shares: the game keeps its whole numbers in
// 16 bits and stores fractions into them rounded half to even.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

// Nearest whole number, halves to the even one: 49.5 -> 50, 48.5 -> 48.
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

inline int16_t ClampToShort(double x) {
  if (!(x == x)) return 0;
  if (x > 32767.0) return 32767;
  if (x < -32768.0) return -32768;
  return static_cast<int16_t>(x);
}

// Storing a fraction into a 16-bit variable: round half to even, then keep
// the value inside the 16-bit range instead of overflowing.
inline int16_t NearShort(double x) { return ClampToShort(RoundHalfEven(x)); }

inline int32_t NearLong(double x) {
  double r = RoundHalfEven(x);
  if (!(r == r)) return 0;
  if (r > 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r < -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// Int(x): the largest whole number not above x.
inline double IntFloor(double x) { return std::floor(x); }

// Every percentage the player reads: part of whole in whole numbers, rounded
// down, so 57 of 100 reads 57% (57 / 100 * 100 in floating point is
// 56.99..., which would read 56%). `whole` must not be 0.
inline int64_t WholePercent(int64_t part, int64_t whole) {
  int64_t scaled = part * 100, q = scaled / whole;
  if (scaled % whole != 0 && (scaled < 0) != (whole < 0)) --q;
  return q;
}

// Decimal digits without a leading blank, as every number in a text.
inline std::string NumberText(int64_t n) { return std::to_string(n); }

inline std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}
