// The web page keeps 60 main-loop passes a second on displays of any rate:
// a simulated page shows animation frames at its refresh and the game
// draws a pass in a given time, for ten seconds.
#include <gtest/gtest.h>

#include "platform/pagebeat.h"

namespace {

// Passes run in ten seconds of a page refreshing every frameMs, each pass
// taking workMs before its present.
int PassesInTenSeconds(double frameMs, double workMs, double startMs = 1000) {
  PageBeat beat;
  long long frame = static_cast<long long>(startMs / frameMs);
  double now = frame * frameMs;
  int passes = 0;
  while (now < startMs + 10000) {
    now += workMs;
    ++passes;
    if (NextPassDueNow(beat, now)) continue;
    // Wait for animation frames until one is near enough the beat.
    do {
      while (frame * frameMs <= now) ++frame;
      now = frame * frameMs;
    } while (!PassDueAtFrame(beat, now));
  }
  return passes;
}

}  // namespace

TEST(PageBeat, SixtyPassesASecondAtEveryRefreshRate) {
  struct Case {
    const char* what;
    double frameMs, workMs;
  } cases[] = {
      {"60 Hz", 1000.0 / 60, 3},  {"59.94 Hz", 1000.0 / 59.94, 3}, {"75 Hz", 1000.0 / 75, 3},
      {"120 Hz", 1000.0 / 120, 3}, {"144 Hz", 1000.0 / 144, 3},      {"240 Hz", 1000.0 / 240, 1},
      {"30 Hz", 1000.0 / 30, 3},   {"50 Hz", 1000.0 / 50, 3},        {"60 Hz, a heavy pass", 1000.0 / 60, 14},
  };
  for (const Case& c : cases) {
    int passes = PassesInTenSeconds(c.frameMs, c.workMs);
    EXPECT_NEAR(passes, 600, 6) << c.what;
  }
}

TEST(PageBeat, AStallStartsAFreshBeatWithoutABurst) {
  PageBeat beat;
  EXPECT_FALSE(NextPassDueNow(beat, 1000));
  EXPECT_FALSE(NextPassDueNow(beat, 1000 + kPagePassMs));
  // A hidden tab: no frames for two seconds. The next pass waits again
  // instead of running the missed ones back to back.
  EXPECT_FALSE(NextPassDueNow(beat, 3000));
  EXPECT_FALSE(PassDueAtFrame(beat, 3000 + kPagePassMs / 4));
  EXPECT_TRUE(PassDueAtFrame(beat, 3000 + kPagePassMs));
}
