// One pass of the modern game: the three clocks, the per-frame routines in
// their order, the end of a game and the results screen.
#pragma once

#include "graphics/textures.h"

inline PackedColor FadeTextColour = 0;

void RunModernGame();
void DrawResultsScreen();

// Key bindings of the modern game (Screen 2).
void ModernEscapeKey();
void ModernSpaceKey();
