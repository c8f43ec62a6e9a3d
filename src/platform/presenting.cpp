// Window size and present pacing for the game window: the rules behind the
// render device's window, kept free of the renderer.
#include "platform/presenting.h"

#include <algorithm>
#include <chrono>
#include <thread>

int32_t FitWindowScale(int32_t requested, int32_t usableWidth, int32_t usableHeight, int32_t pictureWidth,
                       int32_t pictureHeight) {
  int32_t scale = std::max(1, requested);
  if (usableWidth <= 0 || usableHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return scale;
  return std::min(scale, std::max(1, std::min(usableWidth / pictureWidth, usableHeight / pictureHeight)));
}

namespace {

// A display reported as 59 to 61 Hz (59.94 Hz reads as 59 or 60) is the one
// the game was made for.
bool AboutSixtyHertz(int32_t refreshHz) { return refreshHz == 0 || (refreshHz >= 59 && refreshHz <= 61); }

FramePacer windowPacer;

int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void StartPacer(FramePacer& pacer, int32_t refreshHz) {
  pacer = FramePacer{};
  pacer.By = AboutSixtyHertz(refreshHz) ? PaceBy::Refresh : PaceBy::Clock;
}

// While the refresh paces, no present is issued sooner than three quarters
// of a pass after the last one: a renderer that turns out not to wait then
// runs a little fast for a few frames, never flat out. That floor lies
// before the next refresh of a 60 Hz display, so it never costs one.
int64_t NanosUntilDue(const FramePacer& pacer, int64_t now) {
  if (!pacer.Started) return 0;
  int64_t due = pacer.By == PaceBy::Clock ? pacer.Due : pacer.LastIssued + kPassNanos * 3 / 4;
  return now < due ? due - now : 0;
}

namespace {

// True when the presents over the judged run came faster than sixty a
// second. A pause (start-up, a stall) starts the run afresh.
bool RefreshTooFast(FramePacer& pacer, int64_t issued) {
  if (!pacer.Started || issued - pacer.LastIssued > 2 * kPassNanos) {
    pacer.JudgedSince = issued;
    pacer.Judged = 0;
    return false;
  }
  if (++pacer.Judged < kPresentsJudged) return false;
  bool fast = issued - pacer.JudgedSince < kSlowestFastWindow;
  pacer.JudgedSince = issued;
  pacer.Judged = 0;
  return fast;
}

}  // namespace

void NotePresent(FramePacer& pacer, int64_t issued) {
  if (pacer.By == PaceBy::Refresh) {
    bool quick = pacer.Started && issued - pacer.LastIssued < kPassNanos * 9 / 10;
    pacer.QuickPresents = quick ? pacer.QuickPresents + 1 : 0;
    if (RefreshTooFast(pacer, issued) || pacer.QuickPresents >= kQuickPresentsForClock) {
      pacer.By = PaceBy::Clock;
      pacer.Due = issued;
    }
  }
  if (pacer.By == PaceBy::Clock) {
    // The beat stays steady, so that waking a little early or late never
    // adds up; a present late by half a pass or more (a stall, a start-up
    // pause) starts a fresh beat: the lost time is dropped, not caught up
    // with a burst of passes.
    bool onBeat = pacer.Started && issued >= pacer.Due - kPassNanos && issued - pacer.Due < kPassNanos / 2;
    pacer.Due = (onBeat ? pacer.Due : issued) + kPassNanos;
  }
  pacer.LastIssued = issued;
  pacer.Started = true;
}

void StartPresentPacing(int32_t refreshHz) { StartPacer(windowPacer, refreshHz); }

void PaceNextPresent() {
  int64_t wait = NanosUntilDue(windowPacer, SteadyNanos());
  if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
  NotePresent(windowPacer, SteadyNanos());
}

int64_t LastPresentIssued() { return windowPacer.LastIssued; }
