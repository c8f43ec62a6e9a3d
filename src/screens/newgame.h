// Setting up a new game, and the pause both games share.
#pragma once

#include <cstdint>

// The games set up in this run: NewGame and the classic play-again each
// begin one. The flow around the screens (the main loop, a replay's
// recorder) tells a game's start by it at the end of a pass.
inline int32_t GamesBegun = 0;

void NewGame();

// The pause keys P, F3 and Pause, in the modern and the classic game alike.
void TogglePause();
