// What the replays read of the game as it stands: the figures a recording
// ends with (and a verdict compares), the cheats it is played with, and
// whether its game's screen is up.
#pragma once

#include <cstdint>

#include "replays/replay_file.h"

ReplayFiguresRec CurrentFigures(ReplayMode mode);
bool SameFigures(const ReplayFiguresRec& a, const ReplayFiguresRec& b);
// The cheat flags as a replay's head holds them.
uint32_t CheatFlags();
// The game of the mode is on its screen: a modern game, or the classic game
// with its end display.
bool GameReached(ReplayMode mode);
