// What a real display does to the game's clock. The game holds sixty passes
// a second (a display below 60 Hz fewer), so the clock a replay recorded
// must move on pass by pass as a real display's frames make it: a clock that
// ran ahead of the passes (stretched) gives a game more of its timed steps
// per frame than any player had, one that lagged (squeezed) plays it in slow
// motion. A pause, the help screen and the menus are no play: their steps
// are not counted. The bounds were learnt from real games (a window, the
// page, Windows; idle, loaded, stalled, moved about) and from the game's
// own frame pacer driven by displays of 30 to 240 Hz.
#pragma once

#include <cstdint>
#include <string>

// Over any this many consecutive steps of play the clock moves on by at
// least this many milliseconds: the page catching up a stall runs a few
// passes at once, and the pacer starting afresh (a window shown again) a
// few dozen at three quarters of a beat.
struct LeastAdvanceRec {
  int Steps;
  int64_t Ms;
};
inline constexpr LeastAdvanceRec kLeastAdvances[] = {{5, 5}, {10, 80}, {60, 740}};
// Over any 60 steps of play, each counted up to kLongestCountedStepMs (a
// stall gives no more than one timed step of each kind), at most this: a
// 30 Hz display's frames with stalls, not a machine that cannot keep 25.
inline constexpr int kJudgedSteps = 60;
inline constexpr int64_t kLongestCountedStepMs = 50;
inline constexpr int64_t kMostJudgedMs = 2400;

struct ClockRulesRec {
  int64_t Steps[kJudgedSteps] = {};
  int Seen = 0;
  std::string Failure;
};

// The step from one pass of play to the next, at the pass it led to.
void NoteStepOfPlay(ClockRulesRec& rules, int64_t stepMs, int32_t pass);
// True while every stretch of play lies within the bounds.
bool ClockKeptToADisplay(const ClockRulesRec& rules, std::string& reason);
