// Watching a replay: each pass waits for its time by the recorded clock,
// at the watcher's speed, with Space to pause, Right or F to go faster
// (2x, 4x, 8x, then back to 1x) and Esc to stop.
#pragma once

#include <cstdint>


struct ReplayPacer {
  bool Watch = false;
  int Speed = 1;
  bool Paused = false;
  uint32_t RealStart = 0;    // the real clock when the shown time was last fixed
  uint32_t RecordedStart = 0;
  bool Started = false;
  bool Held[3] = {};  // Space, Right/F, Esc as last seen
};

ReplayPacer StartPacing(bool watch);
// Waits until the pass whose first reading is recorded may run; false when
// the watcher stopped (Esc, or the window closed).
bool PaceNextPass(ReplayPacer& pacer, uint32_t recordedReading);
