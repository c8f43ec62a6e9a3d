// Replays forged from the golden ones with the game's own encoder, as a
// cheater would make them: the table the forged-replay test refuses, and
// that scripts write out for the page's and Windows' verifiers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "replays/replay_file.h"

struct ForgeryRec {
  std::string Name;    // a file name for it, without .skyreplay
  std::string What;
  std::string Bytes;
  std::string Reason;  // what the verdict's reason must hold
};

std::vector<ForgeryRec> Forgeries();

// A golden replay (tests/fixtures/replays/NAME.skyreplay) as read.
ReplayRec Golden(const std::string& name);
using Edit = std::function<void(ReplayRec&)>;
// The genuine replay changed by edit, written by the game's own encoder.
std::string Forged(const ReplayRec& genuine, const Edit& edit);
// A start state of the forger's choosing: the game put where the genuine
// file starts, changed as the forger likes, and kept as the recorder keeps it.
Edit StartWith(const std::function<void()>& change);
