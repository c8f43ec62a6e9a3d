// The kept replays: the folder "replays" in the program folder, each game
// named by its date, mode and score. The games that stand in a high-score
// table stay; of the rest only the newest few (the setting replays_kept).
#pragma once

#include <string>

#include "replays/replay_file.h"

std::string ReplayFolder();
// "2024-05-01_12-30-05_modern_1250.skyreplay"
std::string ReplayFileName(const ReplayRec& replay);
struct KeptReplayRec {
  bool Kept = false;
  std::string Name;   // its file name in the folder
  std::string Bytes;  // the file
};
// Writes the replay through the safe file replace and tidies the folder;
// not kept (and a line in the log) when it could not be written.
KeptReplayRec KeepReplay(const ReplayRec& replay);
// Removes the oldest replays beyond kept that no high-score table holds.
void PruneReplays(int kept);
// One line per kept replay: date, mode, difficulty, score, name, length.
std::string ListReplays();
