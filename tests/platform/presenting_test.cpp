// The game window on the desktop: a window scale that fits the screen, and
// presents held to one per refresh whether or not the renderer waits.
#include <gtest/gtest.h>

#include "platform/presenting.h"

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

constexpr uint64_t kFrame = 16667;  // ticks of a microsecond counter at 60 Hz

// Presents the way the render device does: the frame's work, the pacer's
// wait, then the present, which takes `cost` of its own and which a vsync
// renderer holds until the next refresh (vsync 0: it never waits).
struct Renderer {
  uint64_t vsync;
  uint64_t cost;
};

uint64_t Present(FramePacer& pacer, uint64_t now, int frames, uint64_t work, const Renderer& renderer) {
  for (int i = 0; i < frames; ++i) {
    now += work;
    now += TicksUntilDue(pacer, now);
    uint64_t issued = now;
    now += renderer.cost;
    if (renderer.vsync > 0) now = (now / renderer.vsync + 1) * renderer.vsync;
    NotePresent(pacer, issued);
  }
  return now;
}

// The start-up's pictures: an empty frame, the logo a second later, and
// after four more seconds the fifty steps of the logo's fade.
uint64_t StartUp(FramePacer& pacer, const Renderer& renderer) {
  uint64_t now = Present(pacer, 5'000'000, 1, 0, renderer);
  now = Present(pacer, now + 1'000'000, 1, 0, renderer);
  return Present(pacer, now + 4'000'000, 50, 200, renderer);
}

}  // namespace

TEST(FramePacing, OnePresentPerRefreshWhetherOrNotTheRendererWaits) {
  struct Case {
    const char* what;
    Renderer renderer;
    bool paced;
  } cases[] = {
      {"renderer waits for the refresh", {kFrame, 500}, false},
      {"renderer returns at once", {0, 0}, true},
      {"renderer takes its time but never waits", {0, 3500}, true},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.FrameTicks = kFrame;
    uint64_t start = StartUp(pacer, c.renderer);
    EXPECT_EQ(pacer.Paced, c.paced) << c.what;
    uint64_t end = Present(pacer, start, 600, 3000, c.renderer);
    EXPECT_NEAR(double(end - start) / 600, double(kFrame), kFrame * 0.01) << c.what;
  }
}

TEST(FramePacing, AStallStartsAFreshBeatInsteadOfABurst) {
  FramePacer pacer;
  pacer.FrameTicks = kFrame;
  uint64_t now = StartUp(pacer, {0, 0});
  ASSERT_TRUE(pacer.Paced);
  now += 1'000'000;
  NotePresent(pacer, now);
  EXPECT_EQ(TicksUntilDue(pacer, now + 3000), kFrame - 3000);
}
