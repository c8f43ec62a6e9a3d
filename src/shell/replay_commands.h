// The command-line faces of the replays: --verify, --replays and --replay.
#pragma once

// --verify FILE, --submit FILE and --replays run here and end the program: true with the
// exit status set; false for every other run.
bool RunReplayCommand(int& exitCode);
// --replay FILE: the start-up as always, then the game again instead of
// the main loop, and a shut-down that saves nothing (the replayed tables
// are the recorded game's, not the player's).
int WatchReplay();
