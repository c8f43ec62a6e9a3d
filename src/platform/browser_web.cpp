// The game as a web page: presents wait for the page's animation frames on
// a 60-a-second beat, sound waits for the page to start it, and the files
// the game replaces are copied into the browser's storage (IndexedDB),
// whence the page restores them before the next visit's start-up.
#include <emscripten.h>

#include "platform/browser.h"
#include "platform/pagebeat.h"
#include "platform/system.h"

namespace {

// Under the virtual clock the page gets the thread this often, in real time.
constexpr double kHarnessYieldMs = 100.0;

PageBeat beat;
double lastYield = 0;
void (*closingHandler)() = nullptr;
void (*passKeeper)() = nullptr;
bool pageClosing = false;
bool keepingChanges = false;
bool (*soundCheck)() = nullptr;
double lastSounding = 0;

}  // namespace

EM_ASYNC_JS(void, WaitForAnimationFrame, (), {
  await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});

// The page counts presents, for whoever measures the frame rate.
EM_JS(void, CountPresent, (), { Module['skyrattlerPasses'] = (Module['skyrattlerPasses'] || 0) + 1; });

// The output's state: 0 not started (or stopped by the browser), 1
// running, 2 resting (suspended by the game itself, which may wake it).
EM_JS(int, PageSoundState, (), {
  var sdl = Module['SDL2'];
  var context = sdl && sdl.audioContext;
  if (!context) return 0;
  if (Module['skyrattlerSoundResting']) return 2;
  return context.state === 'running' ? 1 : 0;
});

EM_JS(void, RestPageSound, (), {
  Module['skyrattlerSoundResting'] = true;
  Module['SDL2'].audioContext.suspend();
});

EM_JS(void, WakePageSound, (), {
  if (!Module['skyrattlerSoundResting']) return;
  Module['skyrattlerSoundResting'] = false;
  Module['SDL2'].audioContext.resume();
});

// The page's storage (web/storage.js, handed over by web/pre.js) answers
// every write within a second, kept or refused, and says in the page why
// it refused one; the harness runs without it.
EM_ASYNC_JS(int, StoreForNextVisit, (const char* name, const char* data, int size), {
  var file = UTF8ToString(name);
  var bytes = HEAPU8.slice(data, data + size);
  return await new Promise(function(resolve) { Module['skyrattlerStore'](file, bytes, resolve); });
});

// Between two frames there is no waiting: the copy is handed over, and a
// refusal is shown by the page when it comes.
EM_JS(int, StoreWithoutWaiting, (const char* name, const char* data, int size), {
  Module['skyrattlerStore'](UTF8ToString(name), HEAPU8.slice(data, data + size), function() {});
  return 1;
});

EM_JS(void, ForgetWithoutWaiting, (const char* name), {
  if (Module['skyrattlerForget']) Module['skyrattlerForget'](UTF8ToString(name));
});

// Once the program has ended (or stopped on an error) nothing of it runs.
EM_JS(void, ListenForPageClosing, (), {
  window.addEventListener('pagehide', function() {
    if (!ABORT && !runtimeExited) Module['_SkyrattlerPageClosing']();
  });
});

extern "C" EMSCRIPTEN_KEEPALIVE void SkyrattlerPageClosing() {
  if (pageClosing) return;
  pageClosing = true;
  if (closingHandler) closingHandler();
}

namespace {

// Silence long enough to let the output rest: longer than the pauses
// between the sounds of busy play, short beside a quiet menu.
constexpr double kRestAfterMs = 1500.0;

void RestSoundIfSilent(double now) {
  if (!soundCheck || PageSoundState() != 1) return;
  if (soundCheck() || lastSounding == 0) lastSounding = now;
  else if (now - lastSounding >= kRestAfterMs) RestPageSound();
}

}  // namespace

void WaitForNextPass() {
  CountPresent();
  if (passKeeper && !keepingChanges) {
    keepingChanges = true;
    passKeeper();
    keepingChanges = false;
  }
  double now = emscripten_get_now();
  RestSoundIfSilent(now);
  if (UsesVirtualClock()) {
    if (now - lastYield >= kHarnessYieldMs) {
      emscripten_sleep(0);
      lastYield = emscripten_get_now();
    }
    return;
  }
  // Behind the beat the next pass runs at once, and its picture replaces
  // this one before the page shows it.
  if (NextPassDueNow(beat, now)) return;
  do {
    WaitForAnimationFrame();
  } while (!PassDueAtFrame(beat, emscripten_get_now()));
}

bool SoundOutputRunning() { return PageSoundState() != 0; }

bool ListeningForPadsCosts() { return true; }

void RestSoundWhenSilent(bool (*sounding)()) {
  // An output going away is left awake, as the next one starts.
  if (!sounding) WakeSound();
  soundCheck = sounding;
}

void WakeSound() {
  WakePageSound();
  lastSounding = 0;
}

namespace {

// The storage names a file by its place in the game's folder (a replay is
// "replays/NAME"), so that the next visit puts it back there.
std::string StorageName(const std::string& path) {
  if (!AppFolder.empty() && path.compare(0, AppFolder.size(), AppFolder) == 0) return path.substr(AppFolder.size());
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

bool KeepForNextVisit(const std::string& path, const std::string& bytes) {
  std::string name = StorageName(path);
  int size = static_cast<int>(bytes.size());
  if (pageClosing || keepingChanges) return StoreWithoutWaiting(name.c_str(), bytes.data(), size) != 0;
  return StoreForNextVisit(name.c_str(), bytes.data(), size) != 0;
}

void ForgetForNextVisit(const std::string& path) { ForgetWithoutWaiting(StorageName(path).c_str()); }

void SetPageClosingHandler(void (*handler)()) {
  if (!closingHandler) ListenForPageClosing();
  closingHandler = handler;
}

void KeepChangesEveryPass(void (*keep)()) { passKeeper = keep; }
