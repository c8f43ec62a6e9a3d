// What the replays read of the game as it stands: the figures a recording
// ends with (and a verdict compares), the cheats it is played with, and
// whether its game's screen is up.
#pragma once

#include <cstdint>
#include <string>

#include "replays/replay_file.h"

ReplayFiguresRec CurrentFigures(ReplayMode mode);
bool SameFigures(const ReplayFiguresRec& a, const ReplayFiguresRec& b);
// The name the game typed into its table for a game of the mode, none when
// it entered none.
std::string TypedName(ReplayMode mode);
// The cheat flags as a replay's head holds them, and the flag of one cheat
// by its variable's name (0 for no cheat).
uint32_t CheatFlags();
uint32_t CheatFlagNamed(const char* variable);
// The game of the mode is on its screen: a modern game, or the classic game
// with its end display.
bool GameReached(ReplayMode mode);
