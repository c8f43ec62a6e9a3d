// Verifying a replay: the game played again from its recording, without
// window, sound or drawing, and a verdict on whether it is an honest game.
#pragma once

#include <string>

#include "shell/replay.h"

// Over any this many passes the recorded clock must move on by at least
// as many milliseconds: no display shows more than a thousand frames a second.
inline constexpr int kMostPassesPerSecond = 1000;

struct ReplayVerdictRec {
  bool Valid = false;
  std::string Reason;
  bool Read = false;  // the file could be read: the fields below mean something
  ReplayRec Replay;
  bool Replayed = false;
  ReplayOutcome Outcome;
};

// The checks that need no replaying: identity, cheats, the clock.
bool CheckReplayFile(const ReplayRec& replay, uint64_t rules, std::string& reason);
// Reads, checks and replays the file (the game's state is the replay's end).
ReplayVerdictRec VerifyReplay(const std::string& bytes, uint64_t rules);
// {"valid":true,"reason":"","mode":"modern","difficulty":1,"pack":"","score":1250,...}
std::string VerdictJson(const ReplayVerdictRec& verdict);
