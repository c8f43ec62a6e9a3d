// What the page's touch controls ask of the game: keys held and tapped the
// way the keyboard's are, presses on the picture turned into keys, which
// screen is up (for the buttons it needs), and, for the page's debug hook,
// the state dump. Called from web/touch.js between passes. The page's list
// of kept replays (web/replays.js) reads them here too, before the game
// starts and after each game.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "classic/classic.h"
#include "core/json.h"
#include "core/loop.h"
#include "core/state.h"
#include "input/keytable.h"
#include "platform/file_limits.h"
#include "platform/system.h"
#include "replays/replay_file.h"
#include "screens/game_dump.h"
#include "screens/highscore.h"
#include "screens/pointer.h"

namespace {

// The screens as the page tells them apart; web/touch.js has the same list.
enum PageScreen : int {
  PageMenu = 1, PageAbout = 2, PageFlying = 3, PageResults = 4, PageNameEntry = 5,
  PageClassicTitle = 6, PageClassicGame = 7, PageClassicOver = 8,
};

int ModernScreen() {
  if (!GameOver) return PageFlying;
  return EnteringName ? PageNameEntry : PageResults;
}

int ClassicPageScreen() {
  if (ClassicScreen == ClassicTitleScreen) return PageClassicTitle;
  return ClassicOver ? PageClassicOver : PageClassicGame;
}

uint8_t pressKeys[16] = {};
std::string dump;
std::string replayList;


// One kept replay as the page lists it; an unreadable one says why.
std::string ReplayEntry(const std::string& folder, const std::string& file) {
  std::string bytes, reason;
  ReplayRec replay;
  if (!ReadFileContents(folder + file, bytes, kMostReplayBytes, &reason) || !DecodeReplay(bytes, replay, reason))
    return "{\"file\":" + JsonText(file) + ",\"unreadable\":" + JsonText(reason) + "}";
  return "{\"file\":" + JsonText(file) + ",\"date\":" + std::to_string(replay.Date) + ",\"mode\":" +
         JsonText(ModeName(replay.Mode)) +
         ",\"difficulty\":" + std::to_string(replay.Difficulty) + ",\"score\":" + std::to_string(replay.Figures.Score) +
         ",\"name\":" + JsonText(replay.PlayerName) + ",\"lengthMs\":" + std::to_string(ReplayLength(replay)) + "}";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void SkyrattlerHoldKey(int code, int down) {
  if (code > 0 && code < 256) HoldKey(static_cast<uint8_t>(code), down != 0);
}

EMSCRIPTEN_KEEPALIVE void SkyrattlerTapKey(int code) {
  if (code > 0 && code < 256) TapKey(static_cast<uint8_t>(code));
}

// The keys for a press at (x, y) of the picture, ended by a 0.
EMSCRIPTEN_KEEPALIVE const uint8_t* SkyrattlerPointerPress(int x, int y) {
  std::vector<uint8_t> keys = KeysForPointerPress(x, y);
  size_t count = keys.size() < sizeof pressKeys - 1 ? keys.size() : sizeof pressKeys - 1;
  for (size_t i = 0; i < count; ++i) pressKeys[i] = keys[i];
  pressKeys[count] = 0;
  return pressKeys;
}

EMSCRIPTEN_KEEPALIVE int SkyrattlerScreen() {
  switch (Screen) {
    case ScreenFrontEnd: return PageMenu;
    case ScreenAbout: return PageAbout;
    case ScreenModern: return ModernScreen();
    case ScreenClassic: return ClassicPageScreen();
    default: return 0;
  }
}

// The replays kept in the game's replays/, oldest first, as a JSON array.
// The page asks before start-up names the folder too, so it is web/page.js's.
EMSCRIPTEN_KEEPALIVE const char* SkyrattlerReplayList() {
  std::string shelf = (AppFolder.empty() ? std::string("/skyrattler/") : AppFolder) + "replays/";
  replayList = "[";
  for (const std::string& file : ListFiles(shelf, "*.skyreplay"))
    replayList += (replayList.size() > 1 ? "," : "") + ReplayEntry(shelf, file);
  replayList += "]";
  return replayList.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* SkyrattlerStateDump() {
  dump = DumpGameState();
  return dump.c_str();
}

}  // extern "C"
