// Numbers as the console writes and reads them: the shortest text that
// reads back as the same double, and the reading of such a text. The C++
// library does both on the desktop; the browser's library has neither, so
// there the same rules are kept by the hand-made versions below.
#pragma once

#include <string>

// As std::to_chars(double) without a format: the fewest significant digits
// that read back exactly, in fixed or scientific form, whichever is shorter.
std::string ShortestNumberText(double value);
// As std::from_chars(double, general): the whole of [first, last) must be a
// number (no sign '+', no blanks, no hex); false when it is not one, or when
// it lies beyond the range of a double.
bool ReadNumberText(const char* first, const char* last, double& value);
// The same two in single precision (the settings' colour fractions).
std::string ShortestNumberText(float value);
bool ReadNumberText(const char* first, const char* last, float& value);

// The hand-made versions, used by the browser build and checked against the
// library's own on the desktop.
std::string ShortestNumberTextByHand(double value);
bool ReadNumberTextByHand(const char* first, const char* last, double& value);
std::string ShortestNumberTextByHand(float value);
bool ReadNumberTextByHand(const char* first, const char* last, float& value);
