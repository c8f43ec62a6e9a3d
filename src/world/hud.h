// The head-up display over the modern game.
#pragma once

#include <cstdint>

void DrawHud();

// The minimap also shows the ground forces and the crates, which the world
// does not know: the game flow hands their dots over each frame before
// DrawHud, which draws them (unless the game is paused) and forgets them.
void AddMapDot(double worldX, double worldY, int32_t size, float red, float green, float blue);
// Minimap position of a world point.
int32_t MinimapX(int32_t worldX);
int32_t MinimapY(int32_t worldY);
