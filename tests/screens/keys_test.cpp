// The per-frame key handler: which key acts on which screen, pressed or
// held, and bindings that see each other's changes within one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "log/log.h"
#include "program/startup.h"
#include "screens/classicflow.h"
#include "screens/console.h"
#include "screens/frontend.h"
#include "screens/highscore.h"
#include "screens/keys.h"
#include "screens/modern.h"
#include "test_support.h"
#include "world/bombs.h"
#include "world/chopper.h"

namespace {

using Keys = std::vector<uint8_t>;

// A quiet moment on any screen: main menu row 2, a flying chopper in the
// middle of its band, a classic game with no bomb out.
void ResetGame() {
  // A new temporary folder keeps whatever is written under AppFolder away from real files.
  AppFolder = MakeTempFolder("keys");
  ResetInput();
  Screen = ScreenFrontEnd;
  ClassicScreen = ClassicTitleScreen;
  ConsoleOpen = false;
  ConsoleClosing = false;
  ConsoleInput.clear();
  ResetGameState();
  ResetClassic();
  ResetClassicMessage();
  ResetChopper();
  ResetBombs();
  EnteringName = false;
  // The values from here on are chosen so that a change shows, and are set after the resets so
  // that those cannot undo them. Row 2 leaves room to move both up and down.
  MenuCursor = 2;
  InOptionsMenu = InStyleMenu = InPackMenu = false;
  SoundEnabled = true;
  CheatsUnlocked = false;
  // A score other than zero shows whether F2 restarted a classic game that was already running.
  ClassicScore = 500;
  ClassicBackRed = ClassicBackGreen = ClassicBackBlue = 0;
  ChopperFlying = true;
  ChopperY = 300;
  // 50 is neither of the values that turning gives, 0 for left and 98 for right, so either turn
  // can be seen.
  ChopperFacing = 50;
  BombCooldown = 5;
}

// Runs one pass of the handler. A key in down alone is a new press, and a key in both lists has
// been held since the frame before. Keys are only ever set here, never released, so ResetGame has
// to come first.
void Press(const Keys& down, const Keys& wasDown = {}) {
  // The previous frame is written straight into PrevKeyState, where 128 marks a key that was down.
  for (uint8_t key : wasDown) PrevKeyState[key] = 128;
  for (uint8_t key : down) HoldKey(key, true);
  HandleKeys();
}

// One row of the table: a starting state, the keys of one frame, and a question about the state
// afterwards. Rows that say a key does nothing ask about the effect and expect false.
struct Binding {
  const char* what;
  int16_t screen;
  // Matters on the classic screen, where 0 is the title and 1 a game in progress. The other rows
  // leave it 0.
  int16_t classicScreen;
  Keys down;
  Keys wasDown;
  // Must be callable even when there is nothing to arrange, as the loop calls it for every row;
  // such rows pass an empty lambda.
  std::function<void()> arrange;  // more state than ResetGame gives, or nothing
  std::function<bool()> acted;
  bool expected;
};

// Most keys act on the press only: Up moves the menu cursor from 2 to 1, but with Up already down
// in the frame before it stays at 2. Flying and bombing go on while the key is held. A number key
// does both: held, it still sets its colour, but only a new press posts the message.
TEST(HandleKeys, EachBindingActsOnItsScreensPressedOrHeld) {
  auto none = [] {};
  // Several rows pair a key that works on one screen with the same key on a screen where it must
  // do nothing, so a binding moved to another screen fails by name. Number key 8 gives a blue
  // level of 0.9, while R, G and B step their level from 0 to 0.25. One pass with space held in a
  // modern game leaves BombsDropped at 2.
  const Binding bindings[] = {
      {"menu up on the press", 0, 0, {DIK_UP}, {}, none, [] { return MenuCursor == 1; }, true},
      {"menu up held does not repeat", 0, 0, {DIK_UP}, {DIK_UP}, none, [] { return MenuCursor != 2; }, false},
      {"menu down on the press", 0, 0, {DIK_DOWN}, {}, none, [] { return MenuCursor == 3; }, true},
      {"menu cursor moves while the console is open", 0, 0, {DIK_DOWN}, {}, [] { ConsoleOpen = true; },
       [] { return MenuCursor == 3; }, true},
      {"enter acts on the menu row", 0, 0, {DIK_RETURN}, {}, none, [] { return InOptionsMenu; }, true},
      {"enter held does not repeat", 0, 0, {DIK_RETURN}, {DIK_RETURN}, none, [] { return InOptionsMenu; }, false},
      {"enter leaves the menu to the open console", 0, 0, {DIK_RETURN}, {}, [] { ConsoleOpen = true; },
       [] { return InOptionsMenu; }, false},
      {"grave opens the console", 0, 0, {DIK_GRAVE}, {}, none, [] { return ConsoleOpen; }, true},
      {"grave held does not toggle again", 0, 0, {DIK_GRAVE}, {DIK_GRAVE}, none, [] { return ConsoleOpen; }, false},
      {"no console outside the front end", 1, 0, {DIK_GRAVE}, {}, none, [] { return ConsoleOpen; }, false},
      {"F2 on the front end", 0, 0, {DIK_F2}, {}, none, [] { return ClassicScreen == 1; }, false},
      {"pause keys on the front end", 0, 0, {DIK_P}, {}, none, [] { return Paused; }, false},
      {"number keys only on the classic screens", 0, 0, {DIK_1}, {}, none, [] { return ClassicBackRed != 0; }, false},
      {"enter leaves the about screen", 3, 0, {DIK_RETURN}, {}, none, [] { return Screen == ScreenFrontEnd; }, true},
      {"no menu cursor on the about screen", 3, 0, {DIK_UP}, {}, none, [] { return MenuCursor != 2; }, false},

      {"F2 starts a classic game from the title", 1, 0, {DIK_F2}, {}, none, [] { return ClassicScreen == 1; }, true},
      {"F2 during a classic game", 1, 1, {DIK_F2}, {}, none, [] { return ClassicScore == 0; }, false},
      {"F2 held on the title", 1, 0, {DIK_F2}, {DIK_F2}, none, [] { return ClassicScreen == 1; }, false},
      {"escape on the classic title", 1, 0, {DIK_ESCAPE}, {}, none, [] { return Screen == ScreenFrontEnd; }, true},
      {"escape ends the classic game", 1, 1, {DIK_ESCAPE}, {}, none, [] { return ClassicOver; }, true},
      {"escape held does not end it", 1, 1, {DIK_ESCAPE}, {DIK_ESCAPE}, none, [] { return ClassicOver; }, false},
      {"left turns the classic chopper", 1, 1, {DIK_LEFT}, {}, none, [] { return ClassicChopperFacing == 0; }, true},
      {"left held does not turn it", 1, 1, {DIK_LEFT}, {DIK_LEFT}, none, [] { return ClassicChopperFacing == 0; },
       false},
      {"right turns it back", 1, 1, {DIK_RIGHT}, {}, [] { ClassicChopperFacing = 0; },
       [] { return ClassicChopperFacing == 85; }, true},
      {"R steps the red level", 1, 0, {DIK_R}, {}, none, [] { return ClassicBackRed == 0.25f; }, true},
      {"R held steps it once", 1, 0, {DIK_R}, {DIK_R}, none, [] { return ClassicBackRed != 0; }, false},
      {"B steps the blue level", 1, 1, {DIK_B}, {}, none, [] { return ClassicBackBlue == 0.25f; }, true},
      {"G steps the green level", 1, 1, {DIK_G}, {}, none, [] { return ClassicBackGreen == 0.25f; }, true},
      {"a pressed number key sets its colour and posts", 1, 0, {DIK_8}, {}, none,
       [] { return ClassicBackBlue == 0.9f && MessageText == "Background Color #8 Selected"; }, true},
      {"a held number key keeps its colour, silently", 1, 1, {DIK_8}, {DIK_8}, none,
       [] { return ClassicBackBlue == 0.9f && MessageText.empty(); }, true},
      {"0 is the default colour", 1, 0, {DIK_0}, {}, [] { ClassicBackRed = 0.5f; },
       [] { return ClassicBackRed == 0 && MessageText == "Default Background Color Selected"; }, true},
      {"Y plays again after the end", 1, 1, {DIK_Y}, {}, [] { ClassicOver = true; }, [] { return !ClassicOver; },
       true},
      {"S switches the sound", 1, 0, {DIK_S}, {}, none, [] { return !SoundEnabled; }, true},
      {"S held switches it once", 1, 0, {DIK_S}, {DIK_S}, none, [] { return !SoundEnabled; }, false},
      {"S on the front end", 0, 0, {DIK_S}, {}, none, [] { return !SoundEnabled; }, false},
      {"score key once unlocked", 1, 1, {kClassicScoreKey}, {}, [] { CheatsUnlocked = true; },
       [] { return ClassicScore == 99950; }, true},
      {"score key while locked", 1, 1, {kClassicScoreKey}, {}, none, [] { return ClassicScore == 99950; }, false},
      {"N back to the title after the end", 1, 1, {DIK_N}, {}, [] { ClassicOver = true; },
       [] { return ClassicScreen == 0; }, true},
      {"F3 pauses a classic game", 1, 1, {DIK_F3}, {}, none, [] { return Paused; }, true},
      {"Pause pauses a classic game", 1, 1, {DIK_PAUSE}, {}, none, [] { return Paused; }, true},
      {"P pauses a classic game", 1, 1, {DIK_P}, {}, none, [] { return Paused; }, true},
      {"P held does not toggle again", 1, 1, {DIK_P}, {DIK_P}, none, [] { return Paused; }, false},
      {"no pause on the classic title", 1, 0, {DIK_P}, {}, none, [] { return Paused; }, false},
      {"space held drops a classic bomb", 1, 1, {DIK_SPACE}, {DIK_SPACE}, none,
       [] { return ClassicBombs[0].Active; }, true},
      {"no classic bomb from the title", 1, 0, {DIK_SPACE}, {}, none, [] { return ClassicBombs[0].Active; }, false},

      {"up held climbs", 2, 0, {DIK_UP}, {DIK_UP}, none, [] { return ChopperVelY < 0; }, true},
      {"down held dives", 2, 0, {DIK_DOWN}, {DIK_DOWN}, none, [] { return ChopperVelY == 4.0; }, true},
      {"left held flies left", 2, 0, {DIK_LEFT}, {DIK_LEFT}, none, [] { return ChopperFacing == 0; }, true},
      {"right held flies right", 2, 0, {DIK_RIGHT}, {DIK_RIGHT}, none, [] { return ChopperFacing == 98; }, true},
      {"no menu cursor in a modern game", 2, 0, {DIK_UP}, {}, none, [] { return MenuCursor != 2; }, false},
      {"escape ends the modern game", 2, 0, {DIK_ESCAPE}, {}, none, [] { return GameOver; }, true},
      {"escape while paused", 2, 0, {DIK_ESCAPE}, {}, [] { Paused = true; }, [] { return GameOver; }, false},
      {"P pauses the modern game", 2, 0, {DIK_P}, {}, none, [] { return Paused; }, true},
      {"F3 unpauses it", 2, 0, {DIK_F3}, {}, [] { Paused = true; }, [] { return !Paused; }, true},
      {"F2 in a modern game", 2, 0, {DIK_F2}, {}, none, [] { return ClassicScreen == 1; }, false},
      {"enter in a modern game", 2, 0, {DIK_RETURN}, {}, none, [] { return InOptionsMenu; }, false},
      {"space held keeps bombing", 2, 0, {DIK_SPACE}, {DIK_SPACE}, none, [] { return BombsDropped == 2; }, true},
      {"space held leaves the faded-in results", 2, 0, {DIK_SPACE}, {DIK_SPACE},
       [] { GameOver = true; FadeAlpha = 1; }, [] { return Screen == ScreenFrontEnd; }, true},
  };
  for (const Binding& b : bindings) {
    SCOPED_TRACE(b.what);
    // Each row starts from the same state, so the rows do not depend on their order.
    ResetGame();
    Screen = b.screen;
    ClassicScreen = static_cast<ClassicScreenId>(b.classicScreen);
    // Runs after the reset and the choice of screen, either of which would otherwise come too late
    // and could overwrite what the row sets up.
    b.arrange();
    Press(b.down, b.wasDown);
    EXPECT_EQ(b.acted(), b.expected);
  }
  // The state is global, so it is left quiet for the tests that run after this one.
  ResetGame();
}

// Several bindings can act in one frame, in table order, and a later one
// sees what an earlier one changed.
TEST(HandleKeys, LaterBindingsSeeEarlierChanges) {
  // P does nothing on the classic title, so a paused new game proves that F2 was handled first.
  // Escape must likewise come before enter for the Options menu to open, and before space, which
  // then finds the game over and drops no bomb. F3 and P each toggle the pause, so together they
  // leave it off.
  struct Case {
    const char* what;
    int16_t screen;
    int16_t classicScreen;
    // The order inside this list has no effect, because Press puts all the keys down before the
    // one pass. Rows such as P before F2 list them against the order in which they act.
    Keys down;
    std::function<bool()> outcome;
  } cases[] = {
      {"F2 then P: the new game starts paused", 1, 0, {DIK_P, DIK_F2}, [] { return ClassicScreen == 1 && Paused; }},
      {"F3 and P in one frame toggle twice", 2, 0, {DIK_F3, DIK_P}, [] { return !Paused; }},
      {"escape leaves the classic title, then enter acts on the menu", 1, 0, {DIK_RETURN, DIK_ESCAPE},
       [] { return Screen == ScreenFrontEnd && InOptionsMenu; }},
      {"the opening console takes the letter of the same frame", 0, 0, {DIK_GRAVE, DIK_A},
       [] { return ConsoleOpen && ConsoleInput == "a"; }},
      {"escape ends the modern game, then space is on the results", 2, 0, {DIK_ESCAPE, DIK_SPACE},
       [] { return GameOver && BombsDropped == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGame();
    Screen = c.screen;
    ClassicScreen = static_cast<ClassicScreenId>(c.classicScreen);
    // No earlier keys are given, so every key of the row is a new press.
    Press(c.down);
    EXPECT_TRUE(c.outcome());
  }
  ResetGame();
}

// The keyboard is read and remembered on every screen, even one that draws
// nothing, so a key held into the next frame is no longer a press.
TEST(HandleKeys, RemembersTheKeyboardOnEveryScreen) {
  // 7 and -1 are values that no other case here uses as a screen. The keyboard must be remembered
  // for them too, or a held key would look new once a usual screen came back.
  for (int16_t screen : {0, 1, 2, 3, 7, -1}) {
    SCOPED_TRACE(screen);
    ResetGame();
    Screen = screen;
    // The expected keyboard, zero except for the two held keys. Comparing all 256 bytes also
    // catches a stray key left on or a held one lost.
    uint8_t held[256] = {};
    // Up has a binding on some of these screens and Q has none in these tests; both must be
    // remembered alike.
    for (uint8_t key : {DIK_Q, DIK_UP}) {
      HoldKey(key, true);
      held[key] = 128;
    }
    HandleKeys();
    EXPECT_EQ(std::memcmp(PrevKeyState, held, 256), 0);
    // The pass copies the current keys and leaves them as they are, so they stay down until
    // HoldKey releases them.
    EXPECT_EQ(std::memcmp(KeyState, held, 256), 0);
  }
  ResetGame();
  MenuCursor = 2;
  HoldKey(DIK_DOWN, true);
  // Down is never released between the two passes. The first moves the cursor from 2 to 3; the
  // second finds the key in PrevKeyState and must not move it on to 4.
  HandleKeys();
  HandleKeys();
  EXPECT_EQ(MenuCursor, 3);
  ResetGame();
}

}  // namespace
