// Window size and present pacing for the game window: the rules behind the
// render device's window, kept free of the renderer.
#include "platform/presenting.h"

#include <algorithm>

int32_t FitWindowScale(int32_t requested, int32_t usableWidth, int32_t usableHeight, int32_t pictureWidth,
                       int32_t pictureHeight) {
  int32_t scale = std::max(1, requested);
  if (usableWidth <= 0 || usableHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return scale;
  return std::min(scale, std::max(1, std::min(usableWidth / pictureWidth, usableHeight / pictureHeight)));
}

uint64_t TicksUntilDue(const FramePacer& pacer, uint64_t now) {
  if (!pacer.Paced) return 0;
  uint64_t due = pacer.LastPresent + pacer.FrameTicks;
  return now < due ? due - now : 0;
}

// A gap of several refreshes is a pause of the program (the start-up waits
// between the first pictures, a stall) and says nothing about the renderer.
void NotePresent(FramePacer& pacer, uint64_t issued) {
  if (pacer.Started && pacer.Measured < kPresentsMeasured && issued - pacer.LastPresent < 4 * pacer.FrameTicks) {
    pacer.MeasuredTicks += issued - pacer.LastPresent;
    if (++pacer.Measured == kPresentsMeasured)
      pacer.Paced = pacer.MeasuredTicks < uint64_t(kPresentsMeasured) * pacer.FrameTicks * 3 / 4;
  }
  // Paced presents stay on a steady beat, so that waking a little early or
  // late never adds up; a frame late by half a refresh or more starts a
  // fresh beat instead of a burst of catching up.
  uint64_t due = pacer.LastPresent + pacer.FrameTicks;
  pacer.LastPresent = (pacer.Paced && issued < due + pacer.FrameTicks / 2) ? due : issued;
  pacer.Started = true;
}
