// Every modern and classic game a player plays is kept as a replay. The
// recorder stands at the clock and the key table, where it notes every
// reading and every pass's keys; the main loop hands it the end of every
// pass, where it tells from the flow (a game begun, the results screen
// left, the play-again question answered, the window closed) where a game
// started and where it ended.
#pragma once

#include <vector>

#include "replays/replay_file.h"

// A player's run: from now on every game is recorded.
void StartRecorder();
// The end of every main-loop pass.
void EndRecordedPass();
// The run is over: a game still being recorded ends as it stands.
void StopRecorder();
// The games that ended since the last call, in the order they ended.
std::vector<ReplayRec> TakeEndedGames();
