// The last 60 steps of play, judged at every step.
#include "replays/clock_rules.h"

#include <algorithm>

namespace {

// Keeps the newest steps of play in a ring of kJudgedSteps slots and compares their sums with
// lower limits over several lengths and one upper limit. The first step to break a limit fills
// Failure, after which further steps are ignored. ClockKeptToADisplay then hands out that reason.
int64_t LastSteps(const ClockRulesRec& rules, int count, int64_t most) {
  int64_t sum = 0;
  for (int i = 1; i <= count; ++i) sum += std::min(rules.Steps[(rules.Seen - i) % kJudgedSteps], most);
  return sum;
}

}  // namespace

void NoteStepOfPlay(ClockRulesRec& rules, int64_t stepMs, int32_t pass) {
  if (!rules.Failure.empty()) return;
  rules.Steps[rules.Seen % kJudgedSteps] = stepMs;
  ++rules.Seen;
  std::string where = " passes of play up to pass " + std::to_string(pass) + ")";
  for (const LeastAdvanceRec& least : kLeastAdvances) {
    // Until enough steps are seen, the ring has no full sum for this length.
    if (rules.Seen < least.Steps) continue;
    int64_t sum = LastSteps(rules, least.Steps, INT64_MAX);
    if (sum < least.Ms)
      rules.Failure = "the clock lags behind a real display's frames (" + std::to_string(sum) + " ms over " +
                      std::to_string(least.Steps) + where;
  }
  if (rules.Failure.empty() && rules.Seen >= kJudgedSteps) {
    // Long steps are capped here, so a pause adds no more than kLongestCountedStepMs.
    int64_t counted = LastSteps(rules, kJudgedSteps, kLongestCountedStepMs);
    if (counted > kMostJudgedMs)
      rules.Failure = "the clock runs ahead of a real display's frames (" + std::to_string(counted) + " ms over " +
                      std::to_string(kJudgedSteps) + where;
  }
}

bool ClockKeptToADisplay(const ClockRulesRec& rules, std::string& reason) {
  if (rules.Failure.empty()) return true;
  reason = rules.Failure;
  return false;
}
