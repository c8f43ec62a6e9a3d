// The one keyboard handler: every binding of the game, tested once per
// frame in a fixed order. Several bindings may act in the same frame, and a
// later one sees what an earlier one changed.
#include "screens/keys.h"

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "screens/classicflow.h"
#include "screens/console.h"
#include "screens/frontend.h"
#include "screens/helpscreen.h"
#include "screens/modern.h"
#include "screens/newgame.h"
#include "world/chopper.h"

namespace {

// The number keys in the order the presets are tested: 1 to 9, then 0.
constexpr uint8_t kPresetKeys[10] = {DIK_1, DIK_2, DIK_3, DIK_4, DIK_5, DIK_6, DIK_7, DIK_8, DIK_9, DIK_0};

void ClassicColourKeys() {
  if (Screen != ScreenClassic) return;
  for (int i = 0; i < 10; ++i)
    if (KeyHeld(kPresetKeys[i])) ClassicPresetKey((i + 1) % 10, KeyPressed(kPresetKeys[i]));
  if (KeyPressed(DIK_R)) ClassicStepRed();
  if (KeyPressed(DIK_B)) ClassicStepBlue();
  if (KeyPressed(DIK_G)) ClassicStepGreen();
}

void EscapeAndEnter() {
  if (KeyPressed(DIK_ESCAPE)) {
    if (Screen == ScreenClassic) ClassicEscapeKey();
    else if (Screen == ScreenModern) ModernEscapeKey();
  }
  if (KeyPressed(DIK_RETURN)) {
    if (Screen == ScreenAbout) AboutEnter();
    else if (Screen == ScreenFrontEnd && !ConsoleOpen) FrontEndEnter();
  }
}

void ArrowKeys() {
  if (Screen == ScreenFrontEnd) {
    if (KeyPressed(DIK_UP)) FrontEndUp();
    if (KeyPressed(DIK_DOWN)) FrontEndDown();
  } else if (Screen == ScreenModern) {
    if (KeyHeld(DIK_UP)) ChopperKeyUp();
    if (KeyHeld(DIK_DOWN)) ChopperKeyDown();
  }
  if (Screen == ScreenClassic) {
    if (KeyPressed(DIK_LEFT)) ClassicFaceLeft();
  } else if (Screen == ScreenModern) {
    if (KeyHeld(DIK_LEFT)) ChopperKeyLeft();
  }
  if (Screen == ScreenClassic) {
    if (KeyPressed(DIK_RIGHT)) ClassicFaceRight();
  } else if (Screen == ScreenModern) {
    if (KeyHeld(DIK_RIGHT)) ChopperKeyRight();
  }
}

void ClassicLetterKeys() {
  if (Screen == ScreenClassic && KeyPressed(DIK_Y)) ClassicPlayAgain();
  if (Screen == ScreenClassic && KeyPressed(DIK_S)) ClassicToggleSound();
  if (Screen == ScreenClassic && KeyPressed(kClassicScoreKey)) ClassicScoreCheat();
  if (Screen == ScreenClassic && KeyPressed(DIK_N)) ClassicBackToTitle();
  if (Screen == ScreenClassic && ClassicScreen == ClassicTitleScreen && KeyPressed(DIK_F2)) ClassicStartGame();
}

void PauseKeys() {
  for (uint8_t key : {DIK_F3, DIK_PAUSE, DIK_P})
    if (KeyPressed(key) && (ClassicScreen == ClassicGameScreen || Screen == ScreenModern)) TogglePause();
}

void SpaceKey() {
  if (!KeyHeld(DIK_SPACE)) return;
  if (Screen == ScreenClassic && ClassicScreen == ClassicGameScreen) ClassicSpaceKey();
  else if (Screen == ScreenModern) ModernSpaceKey();
}

// F1 is no key of the game's own: the help screen takes it, and while the
// screen is open it takes every key, so nothing underneath moves.
bool HelpScreenKeys() {
  if (KeyPressed(DIK_F1)) HelpKey();
  else if (HelpOpen) HelpKeys();
  return HelpOpen || KeyPressed(DIK_F1);
}

}  // namespace

void HandleKeys() {
  ReadKeyboard();
  if (HelpScreenKeys()) {
    EndKeyPass();
    return;
  }
  ClassicColourKeys();
  EscapeAndEnter();
  ArrowKeys();
  ClassicLetterKeys();
  PauseKeys();
  SpaceKey();
  if (Screen == ScreenFrontEnd && KeyPressed(DIK_GRAVE)) ConsoleKey();
  if (ConsoleOpen) ConsoleTyping();
  EndKeyPass();
}
