// What a real display does to the game's clock. The game holds sixty passes
// a second (a 30 Hz display half that), so the clock a replay recorded must
// move on pass by pass as a real display's frames make it: a clock that ran
// ahead of the passes (stretched) gives a game more of its timed steps per
// frame than any player had, one that lagged (squeezed) plays it in slow
// motion. A pause, the help screen and the menus are no play: their steps
// are not counted.
#pragma once

#include <cstdint>
#include <string>

// The passes over which the clock is judged: a second of play.
inline constexpr int kJudgedPasses = 60;
// Over any kJudgedPasses passes of play the clock moves on by at least this...
inline constexpr int64_t kLeastJudgedMs = 700;
// ...and, each step counted up to kLongestCountedStepMs (a stall, a window
// being dragged, gives no more than one timed step of each kind), by at most
// this: a 30 Hz display's frames, with room for stalls.
inline constexpr int64_t kLongestCountedStepMs = 60;
inline constexpr int64_t kMostJudgedMs = 2400;

struct ClockRulesRec {
  int64_t Steps[kJudgedPasses] = {};
  int64_t Counted[kJudgedPasses] = {};
  int Seen = 0;
  int64_t Sum = 0, CountedSum = 0;
  std::string Failure;
};

// The step from one pass of play to the next, at the pass it led to.
void NoteStepOfPlay(ClockRulesRec& rules, int64_t stepMs, int32_t pass);
// True while every judged second of play lies within the bounds.
bool ClockKeptToADisplay(const ClockRulesRec& rules, std::string& reason);
