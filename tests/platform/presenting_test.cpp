// The game window on the desktop: a window scale that fits the screen, and
// sixty passes a second whatever the display's refresh.
#include <gtest/gtest.h>

#include "platform/presenting.h"

#include <algorithm>
#include <cmath>
#include <vector>

TEST(WindowScale, FitsTheUsableDesktop) {
  struct Case {
    const char* what;
    int32_t requested, usableWidth, usableHeight, expected;
  } cases[] = {
      {"1x on a small desktop", 1, 1280, 800, 1},
      {"2x would stand out of an 800-high desktop", 2, 1280, 800, 1},
      {"2x fits a full-HD work area", 2, 1920, 1040, 2},
      {"8x is cut to what fits", 8, 1920, 1040, 2},
      {"4x fits a large desktop", 4, 3840, 2100, 4},
      {"no request keeps the picture's own size", 0, 3840, 2100, 1},
      {"never below 1 on a tiny desktop", 3, 600, 400, 1},
      {"an unknown desktop keeps the request", 3, 0, 0, 3},
      {"an unknown desktop and no request", 0, 0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitWindowScale(c.requested, c.usableWidth, c.usableHeight, 640, 480), c.expected) << c.what;
}

namespace {

// A display as the pacer meets it: the refresh it reports, the refresh it
// really has, whether its presents wait for that refresh, and what a present
// costs on its own. Times in nanoseconds.
struct Display {
  const char* what;
  int32_t reported;
  double hertz;
  bool waits;
  int64_t cost;
};

struct PassRun {
  FramePacer pacer;
  int64_t now = 5'000'000'000;
  std::vector<int64_t> starts;  // when each pass began (its present returned)
  int64_t waited = 0;           // time spent in the pacer's own waits
};

// Passes the way the window's main loop runs them: the pass's work, the
// pacer's wait, the present (which a waiting display holds until its next
// refresh), and the pacer notes the present as issued.
void Passes(PassRun& run, const Display& display, int count, int64_t work) {
  for (int i = 0; i < count; ++i) {
    run.now += work;
    int64_t wait = NanosUntilDue(run.pacer, run.now);
    run.waited += wait;
    run.now += wait;
    NotePresent(run.pacer, run.now);
    run.now += display.cost;
    if (display.waits) {
      double period = 1e9 / display.hertz;
      run.now = int64_t((std::floor(double(run.now) / period) + 1) * period);
    }
    run.starts.push_back(run.now);
  }
}

// The start-up's pictures: an empty frame, the logo a second later, and
// after four more seconds the fifty steps of the logo's fade.
void StartUp(PassRun& run, const Display& display) {
  StartPacer(run.pacer, display.reported);
  Passes(run, display, 1, 0);
  run.now += 1'000'000'000;
  Passes(run, display, 1, 0);
  run.now += 4'000'000'000;
  Passes(run, display, 50, 200'000);
  run.starts.clear();
  run.waited = 0;
}

double MeanInterval(const std::vector<int64_t>& starts) {
  return double(starts.back() - starts.front()) / double(starts.size() - 1);
}

const Display kDisplays[] = {
    {"60 Hz display that waits", 60, 60.0, true, 300'000},
    {"59.94 Hz display reported as 59", 59, 59.94, true, 300'000},
    {"60.05 Hz display reported as 60", 60, 60.05, true, 300'000},
    {"75 Hz display that waits", 75, 75.0, true, 300'000},
    {"120 Hz display that waits", 120, 120.0, true, 300'000},
    {"144 Hz display that waits", 144, 144.0, true, 300'000},
    {"240 Hz display that waits", 240, 240.0, true, 300'000},
    {"144 Hz display with vsync off", 144, 144.0, false, 300'000},
    {"variable refresh up to 144 Hz", 144, 144.0, false, 100'000},
    {"60 Hz display whose vsync is not honoured", 60, 60.0, false, 0},
    {"display of unknown refresh, no wait", 0, 60.0, false, 2'000'000},
    {"144 Hz display reported as unknown", 0, 144.0, true, 300'000},
    {"63 Hz display reported as 60", 60, 63.0, true, 300'000},
    {"61.5 Hz display reported as 61", 61, 61.5, true, 300'000},
};

}  // namespace

TEST(FramePacing, SixtyPassesASecondOnEveryDisplay) {
  for (const Display& display : kDisplays) {
    PassRun run;
    StartUp(run, display);
    Passes(run, display, 1200, 3'000'000);
    EXPECT_NEAR(MeanInterval(run.starts), 1e9 / 60, 1e9 / 60 * 0.01) << display.what;
  }
}

TEST(FramePacing, ASixtyHertzDisplayThatWaitsIsLeftToItsRefresh) {
  for (const Display& display : {kDisplays[0], kDisplays[1], kDisplays[2]}) {
    PassRun run;
    StartUp(run, display);
    Passes(run, display, 1200, 3'000'000);
    EXPECT_EQ(run.pacer.By, PaceBy::Refresh) << display.what;
    EXPECT_EQ(run.waited, 0) << display.what;
    EXPECT_NEAR(MeanInterval(run.starts), 1e9 / display.hertz, 1000) << display.what;
  }
}

TEST(FramePacing, PassesComeEvenlyByTheClock) {
  // Without a wait of the display's own, every pass is one beat long.
  for (const Display& display : {kDisplays[7], kDisplays[8], kDisplays[9], kDisplays[10]}) {
    PassRun run;
    StartUp(run, display);
    Passes(run, display, 600, 3'000'000);
    EXPECT_EQ(run.pacer.By, PaceBy::Clock) << display.what;
    for (size_t i = 1; i < run.starts.size(); ++i)
      ASSERT_NEAR(double(run.starts[i] - run.starts[i - 1]), 1e9 / 60, 2) << display.what << " pass " << i;
  }
}

TEST(FramePacing, AStallDropsTheLostTimeInsteadOfCatchingUp) {
  for (const Display& display : {kDisplays[5], kDisplays[7], kDisplays[0]}) {
    PassRun run;
    StartUp(run, display);
    Passes(run, display, 60, 3'000'000);
    Passes(run, display, 1, 400'000'000);  // a pass that took 0.4 s
    run.starts.clear();
    Passes(run, display, 120, 3'000'000);
    // No pass after the stall comes sooner than one refresh of the display
    // (the clock may round a beat down onto a refresh), and the rate is at
    // once sixty a second again.
    double shortest = 1e9;
    for (size_t i = 1; i < run.starts.size(); ++i)
      shortest = std::min(shortest, double(run.starts[i] - run.starts[i - 1]));
    EXPECT_GE(shortest, std::min(1e9 / 60, 1e9 / display.hertz) - 2) << display.what;
    EXPECT_NEAR(MeanInterval(run.starts), 1e9 / 60, 1e9 / 60 * 0.02) << display.what;
  }
}

TEST(FramePacing, ASlightlyLatePassKeepsTheBeat) {
  FramePacer pacer;
  StartPacer(pacer, 144);
  NotePresent(pacer, 1'000'000'000);
  EXPECT_EQ(NanosUntilDue(pacer, 1'000'000'000 + 3'000'000), kPassNanos - 3'000'000);
  // Issued 4 ms late: the next one is still due on the old beat.
  NotePresent(pacer, 1'000'000'000 + kPassNanos + 4'000'000);
  EXPECT_EQ(NanosUntilDue(pacer, 1'000'000'000 + kPassNanos + 5'000'000), kPassNanos - 5'000'000);
}
