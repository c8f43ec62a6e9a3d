// The web page's 60-a-second beat of main-loop passes.
#include "platform/pagebeat.h"

namespace {

constexpr double kStallMs = 4 * kPagePassMs;

}  // namespace

bool NextPassDueNow(PageBeat& beat, double now) {
  if (beat.NextDue == 0 || now - beat.NextDue > kStallMs) beat.NextDue = now;
  beat.NextDue += kPagePassMs;
  return now >= beat.NextDue;
}

// Frames come at the display's refresh, never exactly on the beat: the one
// nearest to it, within half a pass, lets the next pass run.
bool PassDueAtFrame(const PageBeat& beat, double now) { return now >= beat.NextDue - kPagePassMs / 2; }
