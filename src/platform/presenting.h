// How the game's window meets the desktop: a window size that fits the
// screen, and sixty presents a second whatever the display's refresh.
// The rules are plain arithmetic, so every one can be checked alone.
#pragma once

#include <cstdint>

// The window's size as a whole multiple of the picture: the one asked for
// (1 when none is), but never more than the usable desktop can show and
// never below 1. An unknown desktop (size 0) leaves the request as it is.
int32_t FitWindowScale(int32_t requested, int32_t usableWidth, int32_t usableHeight, int32_t pictureWidth,
                       int32_t pictureHeight);

// Everything in the game moves once per pass of the main loop, and the game
// was tuned for one pass per refresh of a 60 Hz display, so passes must come
// sixty times a second on every display. Each pass presents once; the pacer
// decides when. On a display of about 60 Hz whose renderer waits for the
// refresh, that wait is the beat (nothing changes there). Anywhere else (a
// faster or variable refresh, vsync off or not honoured) the pacer holds the
// beat by the clock. Times are nanoseconds of a steady clock.
constexpr int64_t kPassNanos = 1'000'000'000 / 60;
// Refresh-paced presents that come this many times in a row sooner than the
// beat show that the renderer does not wait (or waits for a faster display).
constexpr int32_t kQuickPresentsForClock = 8;
// A display that waits for a refresh a little faster than it reports (60 Hz
// reported, 63 Hz shown) gives no single quick present: its rate is judged
// over this many presents in a row, and one above 60.9 a second goes by the
// clock.
constexpr int32_t kPresentsJudged = 60;
constexpr int64_t kSlowestFastWindow = kPresentsJudged * kPassNanos * 985 / 1000;

enum class PaceBy : uint8_t { Refresh, Clock };

struct FramePacer {
  PaceBy By = PaceBy::Refresh;
  bool Started = false;       // a present has been noted
  int64_t LastIssued = 0;     // when the last present was issued
  int64_t Due = 0;            // by the clock: when the next one is due, on the beat
  int32_t QuickPresents = 0;  // by the refresh: quick presents in a row
  int64_t JudgedSince = 0;    // by the refresh: the first present of the rate being judged
  int32_t Judged = 0;         // and how many have followed it
};

// A fresh start for a display of the given refresh in hertz (0: unknown):
// about 60 Hz or unknown tries the renderer's wait first, anything else
// goes by the clock at once.
void StartPacer(FramePacer& pacer, int32_t refreshHz);
// Nanoseconds to wait before the next present may be issued.
int64_t NanosUntilDue(const FramePacer& pacer, int64_t now);
// A present was issued at the given time (after the wait, before the
// renderer's own wait for the refresh, if it has one).
void NotePresent(FramePacer& pacer, int64_t issued);

// The game window's own pacer, on the real steady clock: started when the
// window opens or moves to another display, asked before every present.
void StartPresentPacing(int32_t refreshHz);
// Waits until the next present is due, then notes it as issued.
void PaceNextPresent();
// When the window's last present was issued, on the steady clock: what the
// pacer holds steady, before the renderer's own share of the present.
int64_t LastPresentIssued();
