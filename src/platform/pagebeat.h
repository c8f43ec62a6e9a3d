// The beat of the main loop in a web page: 60 passes a second whatever the
// page's own frame rate. Plain arithmetic over millisecond times, so that
// the rule can be checked on any machine.
#pragma once

constexpr double kPagePassMs = 1000.0 / 60.0;

struct PageBeat {
  double NextDue = 0;  // when the next pass is due; 0 before the first
};

// After a present at time now: moves the beat on by one pass and tells
// whether the next pass is due already (a page slower than 60 frames a
// second), so that it runs at once. A page that stalled (a hidden tab)
// starts a fresh beat instead of catching up in a burst.
bool NextPassDueNow(PageBeat& beat, double now);
// At an animation frame at time now: whether the next pass may run. A frame
// well before the beat shows the same picture again.
bool PassDueAtFrame(const PageBeat& beat, double now);
