// Setting up a new game, and the pause both games share.
#pragma once

#include <cstdint>

// The games set up in this run: NewGame and the classic play-again each
// begin one. The flow around the screens (the main loop, a replay's
// recorder) tells a game's start by it at the end of a pass.
inline int32_t GamesBegun = 0;

// Every module at the start of a game, in the order a new game resets them:
// the flow, the score, the classic game, the chopper, the bombs and the
// forces. It neither reads the clock nor draws at random, so the tests'
// fixtures and the benchmarks start from it too.
void ResetGameModules();
// A new game: the modules reset, the random source reseeded from the clock
// and the level drawn.
void NewGame();
// A game under way: its screen up and not ended, neither paused nor behind
// the help screen.
bool GameInFlight();

// The pause keys P, F3 and Pause, in the modern and the classic game alike.
void TogglePause();
