// Verifying a replay: the checks a file must pass before its game is played
// again, and the verdict on the game once it has been, as the command line
// and the score server read it.
#pragma once

#include <string>

#include "replays/player.h"
#include "replays/replay_file.h"

struct ReplayVerdictRec {
  bool Valid = false;
  std::string Reason;
  bool Read = false;  // the file could be read: the fields below mean something
  ReplayRec Replay;
  bool Replayed = false;
  ReplayOutcome Outcome;
};

// The checks that need no replaying: the version, the rules, the cheats,
// the end, the date, the clock, the mission pack.
bool CheckReplayFile(const ReplayRec& replay, std::string& reason);
// Reads the file and makes those checks: true when its game is to be played.
bool ReadForVerifying(const std::string& bytes, ReplayVerdictRec& verdict);
// The verdict once the game has been played (verdict.Outcome).
void JudgeReplayedGame(ReplayVerdictRec& verdict);
// {"valid":true,"reason":"","mode":"modern","difficulty":1,"pack":"","score":1250,...}
std::string VerdictJson(const ReplayVerdictRec& verdict);
