// The browser's hand-made number texts must match the C++ library's, so
// that the console writes and reads the same numbers on every platform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "platform/numbers.h"

namespace {

// Copies the bits instead of converting the number, so any 64-bit pattern can become a double:
// tiny, huge, infinite or NaN.
double FromBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

TEST(NumberTexts, ShortestTextMatchesTheLibrary) {
  // Covers powers of ten around the change from plain to exponent form, thirds with full-length
  // digits, the smallest and largest doubles, both zeros and both infinities. 9007199254740993 is
  // 2^53 + 1, which a double cannot hold, so it is stored as 9007199254740992.
  const double table[] = {0.5, -0.5, 1, 10, 100, 1e5, 123456, 1e15, 1e16, 1e17, 1e21, 1e22, 1.5e300,
                          0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 1e-5, 1.25e-7, 5e-324, 2.2250738585072014e-308,
                          std::numeric_limits<double>::max(), -0.0, 0.0, 123.456, 9007199254740993.0,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double value : table) EXPECT_EQ(ShortestNumberTextByHand(value), ShortestNumberText(value)) << value;
  // The fixed seed gives the same numbers on each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    double value = FromBits(random());
    if (std::isnan(value)) continue;
    ASSERT_EQ(ShortestNumberTextByHand(value), ShortestNumberText(value));
  }
  for (int i = 0; i < 20000; ++i) {
    // Random bits seldom give everyday numbers, so this round makes fractions: a numerator from
    // -1000000 to 1000000 over a divisor from 1 to 1000.
    double value = double(int64_t(random() % 2000001) - 1000000) / double(1 + random() % 1000);
    ASSERT_EQ(ShortestNumberTextByHand(value), ShortestNumberText(value)) << value;
  }
}

TEST(NumberTexts, SinglePrecisionMatchesTheLibrary) {
  const float table[] = {0.1f, 0.2f, 0.5f, 1.0f / 3, 1, 0, -0.0f, 1e10f, 16777216.0f, 123456792.0f, 3.4028235e38f,
                         1e-45f, 1.17549435e-38f, 0.75f, 0.25f};
  for (float value : table) EXPECT_EQ(ShortestNumberTextByHand(value), ShortestNumberText(value)) << value;
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isnan(value)) continue;
    ASSERT_EQ(ShortestNumberTextByHand(value), ShortestNumberText(value)) << value;
    // The library's text goes to both readers, which must agree on accepting it and on the value.
    std::string text = ShortestNumberText(value);
    float byHand = 0, library = 0;
    ASSERT_EQ(ReadNumberTextByHand(text.data(), text.data() + text.size(), byHand),
              ReadNumberText(text.data(), text.data() + text.size(), library)) << text;
    ASSERT_EQ(byHand, library) << text;
  }
  for (const char* text : {"0.5", "+0.5", " 1", "1e50", "1e-50", "0x1", "1.0", "nan"}) {
    const char* last = text + std::strlen(text);
    // Both start at -7, a value none of these texts spell. Only acceptance is compared here, so a
    // refused text's leftover value does not matter.
    float byHand = -7, library = -7;
    EXPECT_EQ(ReadNumberTextByHand(text, last, byHand), ReadNumberText(text, last, library)) << '"' << text << '"';
  }
}

TEST(NumberTexts, ReadingMatchesTheLibrary) {
  // Mixes good numbers with near misses: signs, spaces, a bare exponent, hexadecimal, trailing
  // letters, and values too large or too small for a double.
  const char* table[] = {"0.5", "-2", "+2", " 2", "2 ", "", "-", "1e3", "1E3", "1e", ".5", "5.", "0x10", "-0x1p3",
                         "inf", "-INF", "nan", "infinity", "1e400", "-1e400", "1e-400", "1e-310", "--1", "1,5",
                         "12abc", "0.0000001", "1e+2", "1e-2", "00012"};
  for (const char* text : table) {
    const char* last = text + std::strlen(text);
    double byHand = -7, library = -7;
    bool handRead = ReadNumberTextByHand(text, last, byHand);
    bool libraryRead = ReadNumberText(text, last, library);
    EXPECT_EQ(handRead, libraryRead) << '"' << text << '"';
    // Values are compared only when both readers accepted the text. NaN is left out because it
    // never equals itself.
    if (handRead && libraryRead && !std::isnan(library)) {
      EXPECT_EQ(byHand, library) << '"' << text << '"';
    }
  }
}
