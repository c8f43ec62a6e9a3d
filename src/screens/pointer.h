// A press of a pointer (a finger or the mouse) on the game's picture, as the
// keys the keyboard would press for it, so that pointing and typing are the
// same to the game: a menu row is reached by the arrows and chosen by Enter.
#pragma once

#include <cstdint>
#include <vector>

// The keys, in the order they are to be pressed one pass apart, for a press
// at (x, y) in the 640 x 480 picture; none where the press means nothing.
std::vector<uint8_t> KeysForPointerPress(int x, int y);
