// The one main loop: a pass per displayed frame over the four screens, for
// the player's own games and, pass for pass the same, for a replay being
// watched or verified.
#pragma once

#include <string>

#include "replays/player.h"
#include "replays/verify.h"

void RunCurrentScreen();
// One pass of the main loop.
void RunMainLoopPass();
// The player's run, until the quit request: every game ended is kept as a
// replay (and offered to the score server).
void RunMainLoop();
// The games the recorder has seen end, kept on the shelf and offered.
void KeepEndedGames();
// A replay played through the main loop's passes, watched (paced by its own
// clock, with the watcher's keys) or as fast as it goes.
ReplayOutcome RunReplay(const ReplayRec& replay, bool watch);
// Reads, checks and plays the file, then judges the game it played; the
// game's state is the replay's end.
ReplayVerdictRec VerifyReplay(const std::string& bytes);
