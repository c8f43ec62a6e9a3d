// The judged second slides along the steps of play one step at a time.
#include "replays/clock_rules.h"

#include <algorithm>

void NoteStepOfPlay(ClockRulesRec& rules, int64_t stepMs, int32_t pass) {
  if (!rules.Failure.empty()) return;
  int slot = rules.Seen % kJudgedPasses;
  int64_t counted = std::min(stepMs, kLongestCountedStepMs);
  if (rules.Seen >= kJudgedPasses) {
    rules.Sum -= rules.Steps[slot];
    rules.CountedSum -= rules.Counted[slot];
  }
  rules.Steps[slot] = stepMs;
  rules.Counted[slot] = counted;
  rules.Sum += stepMs;
  rules.CountedSum += counted;
  if (++rules.Seen < kJudgedPasses) return;
  std::string second = std::to_string(kJudgedPasses) + " passes of play up to pass " + std::to_string(pass);
  if (rules.Sum < kLeastJudgedMs)
    rules.Failure = "the clock lags behind a real display's frames (" + std::to_string(rules.Sum) + " ms over " +
                    second + ")";
  else if (rules.CountedSum > kMostJudgedMs)
    rules.Failure = "the clock runs ahead of a real display's frames (" + std::to_string(rules.CountedSum) +
                    " ms over " + second + ")";
}

bool ClockKeptToADisplay(const ClockRulesRec& rules, std::string& reason) {
  if (rules.Failure.empty()) return true;
  reason = rules.Failure;
  return false;
}
