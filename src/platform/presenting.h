// How the game's window meets the desktop: a window size that fits the
// screen, and presents held to the display's refresh where the renderer
// does not wait for it. Plain arithmetic, so every rule can be checked alone.
#pragma once

#include <cstdint>

// The window's size as a whole multiple of the picture: the one asked for
// (1 when none is), but never more than the usable desktop can show and
// never below 1. An unknown desktop (size 0) leaves the request as it is.
int32_t FitWindowScale(int32_t requested, int32_t usableWidth, int32_t usableHeight, int32_t pictureWidth,
                       int32_t pictureHeight);

// Everything moves once per frame, so a renderer whose presents do not wait
// for the refresh would run the game too fast. The first back-to-back
// presents show which kind it is; from then on an unpaced renderer is held
// to a steady beat of one present per refresh. Times are counter ticks.
constexpr int32_t kPresentsMeasured = 30;

struct FramePacer {
  uint64_t FrameTicks = 0;     // ticks per refresh of the display
  uint64_t LastPresent = 0;    // the last present, on the beat while paced
  bool Started = false;        // a present has been seen
  uint64_t MeasuredTicks = 0;  // summed gaps of the presents measured so far
  int32_t Measured = 0;
  bool Paced = false;  // the renderer does not wait, so the pacer does
};

// Ticks to wait before the next present so that it keeps the beat.
uint64_t TicksUntilDue(const FramePacer& pacer, uint64_t now);
// A present was issued at the given time (taken before the renderer's own
// wait for the refresh, if it has one).
void NotePresent(FramePacer& pacer, uint64_t issued);
