// The head-up display over the modern game.
#pragma once

#include <cstdint>

void DrawHud();
// Minimap position of a world point.
int32_t MinimapX(int32_t worldX);
int32_t MinimapY(int32_t worldY);
