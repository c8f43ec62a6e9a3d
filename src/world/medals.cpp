// The medal for bombing accuracy and its star.
#include "world/medals.h"

#include "core/conventions.h"

// Grades bombing hits against bombs dropped as a level from 0 to 4, which picks the star's tint;
// hits may outnumber drops, so 5 hits from 2 bombs give 250 percent and level 4.
int16_t MedalFor(int16_t hits, int16_t dropped) {
  if (dropped == 0) return 0;
  double percent = IntFloor(static_cast<double>(hits) / dropped * 100);
  if (percent >= 250) return 4;
  if (percent >= 100) return 3;
  if (percent >= 70) return 2;
  if (percent >= 50) return 1;
  return 0;
}

void MedalColour(int16_t level, float& red, float& green, float& blue) {
  static const float kColours[5][3] = {{0, 0, 0}, {0.54f, 0.21f, 0}, {0.5f, 0.5f, 0.5f}, {1, 1, 0}, {1, 1, 1}};
  // Levels outside 1 to 4 fall back to row 0, keeping the index inside the table.
  int16_t i = (level >= 1 && level <= 4) ? level : 0;
  red = kColours[i][0];
  green = kColours[i][1];
  blue = kColours[i][2];
}

void DrawMedalStar(int16_t level, int32_t x, int32_t y, float alpha) {
  if (level < 1 || level > 4) return;
  float red, green, blue;
  MedalColour(level, red, green, blue);
  DrawSprite(x, y, 16, 16, "missstar", 0, 0, false, alpha, 0, red, green, blue);
}
