// The console's number texts in the browser, whose C++ library has no
// reading or writing of doubles: the hand-made versions.
#include "platform/numbers.h"

std::string ShortestNumberText(double value) { return ShortestNumberTextByHand(value); }

bool ReadNumberText(const char* first, const char* last, double& value) {
  return ReadNumberTextByHand(first, last, value);
}

std::string ShortestNumberText(float value) { return ShortestNumberTextByHand(value); }

bool ReadNumberText(const char* first, const char* last, float& value) {
  return ReadNumberTextByHand(first, last, value);
}
