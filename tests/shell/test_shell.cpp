// The shell meeting the window's events: bound keys reaching the key
// handler, the pause when the window leaves sight, and the logo that a key
// cuts short.
#include <SDL.h>
#include <gtest/gtest.h>

#include "classic/classic.h"
#include "core/state.h"
#include "graphics/display.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "log/log.h"
#include "platform/events.h"
#include "platform/system.h"
#include "shell/frame.h"
#include "shell/frontend.h"
#include "shell/keys.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "test_support.h"

namespace {

// Feeds hand-made events through SDL's real queue, with no window of its own. The state the
// handlers read is global, so it is reset before and after each test. A test pushes events and
// then calls Frame, which delivers them before the keys are handled.
class WindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the event queue is needed here. SDL_Init returns 0 on success, and the assertion ends
    // the set-up if it fails.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    AppFolder = MakeTempFolder("shell-events");
    ResetInput();
    Settings = SettingsRec{};
    Screen = ScreenFrontEnd;
    ClassicScreen = ClassicTitleScreen;
    ClassicOver = false;
    Paused = GameOver = false;
    // Starting on entry 2 leaves room to see a move in both directions.
    MenuCursor = 2;
    InOptionsMenu = InStyleMenu = InPackMenu = false;
    SetWindowAwayHandler(PauseWhenAway);
  }
  void TearDown() override {
    // The handler goes before SDL does, so it is not left installed for later tests.
    SetWindowAwayHandler(nullptr);
    ResetInput();
    Settings = SettingsRec{};
    Screen = ScreenFrontEnd;
    ClassicScreen = ClassicTitleScreen;
    Paused = GameOver = false;
    SDL_Quit();
  }
  // One frame's end and the next frame's key handling, as RenderFrame runs them.
  static void Frame() {
    ProcessWindowEvents();
    HandleKeys();
  }
  // SDL_Event is a union, so the window fields and the key fields share storage. Key events
  // therefore pass 0 for windowEvent, and the scancode is written only when the event is not a
  // window event. SDL copies the event on pushing, so the local may go out of scope.
  static void Push(Uint32 type, Uint8 windowEvent, SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
    SDL_Event event{};
    event.type = type;
    event.window.event = windowEvent;
    if (type != SDL_WINDOWEVENT) event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
  }
};

}  // namespace

// The cursor goes from 2 to 1 with W, back to 2 with S and on to 3 with the Down arrow. The final
// 3 thus needs both the bound key and the game's own key to have worked.
TEST_F(WindowEventsTest, BoundKeysMoveTheMenuLikeTheArrows) {
  std::vector<std::string> notes;
  Settings = ParseSettings("bind W = UP\nbind S = DOWN\n", notes);
  ApplySettings();
  Push(SDL_KEYDOWN, 0, SDL_SCANCODE_W);
  Frame();
  EXPECT_EQ(MenuCursor, 1);
  Push(SDL_KEYUP, 0, SDL_SCANCODE_W);
  Frame();
  Push(SDL_KEYDOWN, 0, SDL_SCANCODE_S);
  Frame();
  Push(SDL_KEYUP, 0, SDL_SCANCODE_S);
  Frame();
  Push(SDL_KEYDOWN, 0, SDL_SCANCODE_DOWN);  // the game's own key still works
  Frame();
  EXPECT_EQ(MenuCursor, 3);
  EXPECT_TRUE(SoundEnabled);
}

// The rows that must not pause each differ from a pausing row in a single condition, so a failing
// row names the condition that was ignored.
TEST_F(WindowEventsTest, LosingTheWindowPausesOnlyARunningGame) {
  struct Case {
    const char* what;
    int16_t screen, classicScreen;
    bool gameOver, classicOver, pausedBefore, setting;
    Uint8 event;
    bool pausedAfter;
  } cases[] = {
      {"modern game, focus lost", ScreenModern, 0, false, false, false, true, SDL_WINDOWEVENT_FOCUS_LOST, true},
      {"modern game, minimised", ScreenModern, 0, false, false, false, true, SDL_WINDOWEVENT_MINIMIZED, true},
      {"classic game", ScreenClassic, 1, false, false, false, true, SDL_WINDOWEVENT_FOCUS_LOST, true},
      {"already paused stays paused", ScreenModern, 0, false, false, true, true, SDL_WINDOWEVENT_FOCUS_LOST, true},
      {"results screen", ScreenModern, 0, true, false, false, true, SDL_WINDOWEVENT_FOCUS_LOST, false},
      {"classic title", ScreenClassic, 0, false, false, false, true, SDL_WINDOWEVENT_FOCUS_LOST, false},
      {"classic game over", ScreenClassic, 1, false, true, false, true, SDL_WINDOWEVENT_FOCUS_LOST, false},
      {"menus", ScreenFrontEnd, 0, false, false, false, true, SDL_WINDOWEVENT_FOCUS_LOST, false},
      {"setting off", ScreenModern, 0, false, false, false, false, SDL_WINDOWEVENT_FOCUS_LOST, false},
      {"focus gained", ScreenModern, 0, false, false, false, true, SDL_WINDOWEVENT_FOCUS_GAINED, false},
  };
  for (const Case& c : cases) {
    Screen = c.screen;
    // The table holds plain numbers: 0 is the title and 1 the running classic game.
    ClassicScreen = static_cast<ClassicScreenId>(c.classicScreen);
    GameOver = c.gameOver;
    ClassicOver = c.classicOver;
    Paused = c.pausedBefore;
    Settings.PauseOnFocusLoss = c.setting;
    // Cleared for each row, or the "Game Paused" of an earlier row could satisfy the check below.
    MessageText.clear();
    Push(SDL_WINDOWEVENT, c.event);
    Frame();
    Frame();  // and it stays so until the player unpauses
    EXPECT_EQ(Paused, c.pausedAfter) << c.what;
    // The message is expected only where the game went from running to paused, so the row that was
    // already paused is left out.
    if (c.pausedAfter && !c.pausedBefore) {
      EXPECT_EQ(MessageText, "Game Paused") << c.what;
    }
  }
}

// On the virtual clock the 4000 ms pass without real waiting, and the elapsed time can be checked
// exactly: 0 when a key cuts the wait short, 4000 when none does.
TEST_F(WindowEventsTest, AKeyDuringTheLogoEndsItsWait) {
  ConfigureSystem(AppFolder, 16, true);
  struct Case {
    const char* what;
    SDL_Scancode key;
    bool skipped;
  } cases[] = {{"Space", SDL_SCANCODE_SPACE, true},  {"Enter", SDL_SCANCODE_RETURN, true},
               {"Esc", SDL_SCANCODE_ESCAPE, true},   {"an arrow", SDL_SCANCODE_LEFT, false},
               {"nothing", SDL_SCANCODE_UNKNOWN, false}};
  for (const Case& c : cases) {
    if (c.key != SDL_SCANCODE_UNKNOWN) {
      // Press and release are both queued before the wait begins, so even a tap that is already
      // over has to count.
      Push(SDL_KEYDOWN, 0, c.key);
      Push(SDL_KEYUP, 0, c.key);
    }
    uint32_t before = GetTickCount();
    EXPECT_EQ(WaitOutTheLogo(4000), c.skipped) << c.what;
    EXPECT_EQ(GetTickCount() - before, c.skipped ? 0u : 4000u) << c.what;
    // One key pass between the rows uses up this row's tap, so that it does not reach the next
    // row.
    ReadKeyboard();
    EndKeyPass();
  }
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  SDL_PushEvent(&pad);
  EXPECT_TRUE(WaitOutTheLogo(4000)) << "a controller button";
  // TearDown does not undo the virtual clock set at the top of this test, so it is done here.
  ConfigureSystem("", 0, false);
}

namespace {

int presents = 0;
// Comparing with exactly 2 sends the tap once, however many frames follow. The release reuses the
// same event, so it keeps the scancode and changes only the type.
void TapSpaceOnTheLogo() {
  if (++presents == 2) {  // the empty frame, then the logo
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    SDL_PushEvent(&event);
  }
}

// Start-up to the first main-loop pass, headless on the virtual clock; the
// clock reading at that pass.
uint32_t FirstPassAt(bool tap) {
  std::string folder = MakeTempFolder(tap ? "logo-tap" : "logo-wait");
  EXPECT_TRUE(CopyGameArchives(folder));
  ConfigureSystem(folder, 16, true);
  SetDisplayOptions({true, false, 0, false});
  SetSilentAudio(true);
  // The counter is shared by both runs and must start from 0, or the tap would miss the logo's
  // frame.
  presents = 0;
  SetFramePresentedHook(tap ? TapSpaceOnTheLogo : nullptr);
  StartUp();
  uint32_t at = GetTickCount();
  // The clock has been read by now; the hook is removed before the shut-down so that it cannot act
  // on frames presented there.
  SetFramePresentedHook(nullptr);
  ShutDown();
  ConfigureSystem("", 0, false);
  QuitRequested = false;  // the shut-down's own close request
  return at;
}

}  // namespace

// The margin is added to the shorter time instead of subtracting the two: both are unsigned, and a
// difference below zero would wrap to a huge number and pass.
TEST_F(WindowEventsTest, SkippingTheLogoBringsTheFirstPassSooner) {
  uint32_t waited = FirstPassAt(false), skipped = FirstPassAt(true);
  EXPECT_GE(waited, skipped + 3500) << "waited " << waited << " ms, skipped " << skipped << " ms";
}
