// The watcher's keys are read from the devices, never from the replayed
// key table, which belongs to the recorded game.
#include "replays/watch.h"

#include "core/loop.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "platform/events.h"
#include "platform/system.h"

namespace {

// A key seen going down since the last look.
bool WentDown(ReplayPacer& pacer, int slot, bool down) {
  bool pressed = down && !pacer.Held[slot];
  pacer.Held[slot] = down;
  return pressed;
}

void RestartShownTime(ReplayPacer& pacer, uint32_t recordedReading) {
  pacer.RealStart = DeviceTickCount();
  pacer.RecordedStart = recordedReading;
}

// False when the watcher asked to stop.
bool LookAtWatcherKeys(ReplayPacer& pacer, uint32_t recordedReading) {
  ProcessWindowEvents();
  if (QuitRequested || WentDown(pacer, 2, KeyDownNow(DIK_ESCAPE))) return false;
  if (WentDown(pacer, 0, KeyDownNow(DIK_SPACE))) {
    pacer.Paused = !pacer.Paused;
    RestartShownTime(pacer, recordedReading);
  }
  if (WentDown(pacer, 1, KeyDownNow(DIK_RIGHT) || KeyDownNow(DIK_F))) {
    pacer.Speed = pacer.Speed == 8 ? 1 : pacer.Speed * 2;
    RestartShownTime(pacer, recordedReading);
  }
  return true;
}

}  // namespace

ReplayPacer StartPacing(bool watch) {
  ReplayPacer pacer;
  pacer.Watch = watch;
  return pacer;
}

bool PaceNextPass(ReplayPacer& pacer, uint32_t recordedReading) {
  if (!pacer.Watch) return true;
  if (!pacer.Started) {
    pacer.Started = true;
    RestartShownTime(pacer, recordedReading);
  }
  while (true) {
    if (!LookAtWatcherKeys(pacer, recordedReading)) return false;
    if (!pacer.Paused) {
      int64_t due = int64_t(recordedReading) - int64_t(pacer.RecordedStart);
      int64_t shown = int64_t(DeviceTickCount() - pacer.RealStart) * pacer.Speed;
      if (shown >= due) return true;
    }
    Sleep(pacer.Paused ? 10 : 1);
  }
}
