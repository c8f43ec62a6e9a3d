// The medal for bombing accuracy and the star that shows it.
#pragma once

#include <cstdint>

#include "graphics/textures.h"

int16_t MedalFor(int16_t hits, int16_t dropped);
// Star colour of medal levels 1..4 (0 and others: none).
void MedalColour(int16_t level, float& red, float& green, float& blue);
void DrawMedalStar(int16_t level, int32_t x, int32_t y, float alpha);
