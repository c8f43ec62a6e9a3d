// The shell's main loop and the window's events: one pass with its tick
// reads, the fuel and ammunition floor and the keyboard on every screen, a
// quit that lets the pass finish and present its frame; bound keys reaching
// the key handler, the pause when the window leaves sight, and the logo
// that a key cuts short.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "graphics/display.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "log/log.h"
#include "platform/events.h"
#include "platform/system.h"
#include "program/main_loop.h"
#include "program/options.h"
#include "program/startup.h"
#include "screens/console.h"
#include "screens/frame.h"
#include "screens/frontend.h"
#include "screens/keys.h"
#include "screens/settings.h"
#include "sound/sound.h"
#include "test_support.h"

namespace {

// Feeds the shell made-up SDL events, held keys and key scripts, and checks the menu moves, the
// pausing, the logo cut short and how main-loop passes begin and end. The first fixture queues
// events for ProcessWindowEvents and HandleKeys to take; the second runs whole passes and watches
// their frames through the frame-presented hook. What they test is mostly global state, so each
// fixture sets it before a test and resets it after. Tests that measure time run on the virtual
// clock, which lets them compare readings exactly.
class WindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL's event queue must be up before Push can use it. If this ASSERT fails, the test body is
    // skipped but TearDown still runs.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    AppFolder = MakeTempFolder("shell-events");
    ResetInput();
    Settings = SettingsRec{};
    Screen = ScreenFrontEnd;
    ClassicScreen = ClassicTitleScreen;
    ClassicOver = false;
    Paused = GameOver = false;
    // Away from both ends of the menu, so that steps either way show: W takes 2 to 1, S brings it
    // back to 2, and the arrow takes it to 3.
    MenuCursor = 2;
    InOptionsMenu = InStyleMenu = InPackMenu = false;
    SetWindowAwayHandler(PauseWhenAway);
  }
  void TearDown() override {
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
    // Events go first, so that a key pushed just before Frame reaches HandleKeys within the same
    // call.
    ProcessWindowEvents();
    HandleKeys();
  }
  static void Push(Uint32 type, Uint8 windowEvent, SDL_Scancode key = SDL_SCANCODE_UNKNOWN) {
    SDL_Event event{};
    event.type = type;
    // SDL_Event is a union, so the window byte and the key's fields share memory. Key pushes
    // therefore pass 0 here, and window pushes leave the scancode below alone.
    event.window.event = windowEvent;
    if (type != SDL_WINDOWEVENT) event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
  }
};

}  // namespace

TEST_F(WindowEventsTest, BoundKeysMoveTheMenuLikeTheArrows) {
  std::vector<std::string> notes;
  Settings = ParseSettings("bind W = UP\nbind S = DOWN\n", notes);
  ApplySettings();
  Push(SDL_KEYDOWN, 0, SDL_SCANCODE_W);
  Frame();
  EXPECT_EQ(MenuCursor, 1);
  // Each key is let go before the next goes down, so that every step comes from a fresh press.
  Push(SDL_KEYUP, 0, SDL_SCANCODE_W);
  Frame();
  Push(SDL_KEYDOWN, 0, SDL_SCANCODE_S);
  Frame();
  Push(SDL_KEYUP, 0, SDL_SCANCODE_S);
  Frame();
  Push(SDL_KEYDOWN, 0, SDL_SCANCODE_DOWN);  // the game's own key still works
  Frame();
  EXPECT_EQ(MenuCursor, 3);
  // S must have acted as DOWN alone and left the sound on.
  EXPECT_TRUE(SoundEnabled);
}

TEST_F(WindowEventsTest, LosingTheWindowPausesOnlyARunningGame) {
  // Most rows take a running game and change one condition, so a failing row names the condition
  // that broke. The two screen numbers work together: classicScreen counts only when screen is
  // ScreenClassic, where 0 is the title and 1 the game.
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
    ClassicScreen = static_cast<ClassicScreenId>(c.classicScreen);
    GameOver = c.gameOver;
    ClassicOver = c.classicOver;
    Paused = c.pausedBefore;
    Settings.PauseOnFocusLoss = c.setting;
    // Emptied for each row, or the "Game Paused" of an earlier row would satisfy the check below.
    MessageText.clear();
    Push(SDL_WINDOWEVENT, c.event);
    Frame();
    Frame();  // and it stays so until the player unpauses
    EXPECT_EQ(Paused, c.pausedAfter) << c.what;
    // The message is checked only where this event did the pausing; a game that was paused already
    // makes no claim about it.
    if (c.pausedAfter && !c.pausedBefore) {
      EXPECT_EQ(MessageText, "Game Paused") << c.what;
    }
  }
}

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
      Push(SDL_KEYDOWN, 0, c.key);
      // Press and release are both queued before the wait begins, so the wait has to notice a key
      // that is already up again.
      Push(SDL_KEYUP, 0, c.key);
    }
    uint32_t before = GetTickCount();
    EXPECT_EQ(WaitOutTheLogo(4000), c.skipped) << c.what;
    // The virtual clock allows an exact check: a skipped logo costs no time at all, an unskipped
    // one its full 4000 ms.
    EXPECT_EQ(GetTickCount() - before, c.skipped ? 0u : 4000u) << c.what;
    // Completes a keyboard pass, so that the tap of one case does not linger into the next.
    ReadKeyboard();
    EndKeyPass();
  }
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  SDL_PushEvent(&pad);
  EXPECT_TRUE(WaitOutTheLogo(4000)) << "a controller button";
  // This fixture's TearDown does not undo ConfigureSystem, so the test does it itself.
  ConfigureSystem("", 0, false);
}

namespace {

int presents = 0;
void TapSpaceOnTheLogo() {
  // Equality rather than "at least" makes this a single tap, however many frames follow.
  if (++presents == 2) {  // the empty frame, then the logo
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&event);
    // The same event goes in again with the scancode still set; SDL_PushEvent copies it, so
    // changing the type does not touch the queued press.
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
  presents = 0;
  // Must be in place before StartUp, which presents the logo. The count is zeroed first because
  // this function runs twice in one test.
  SetFramePresentedHook(tap ? TapSpaceOnTheLogo : nullptr);
  StartUp();
  uint32_t at = GetTickCount();
  // Taken off before ShutDown, so that no frame presented while closing can count or tap.
  SetFramePresentedHook(nullptr);
  ShutDown();
  ConfigureSystem("", 0, false);
  QuitRequested = false;  // the shut-down's own close request
  return at;
}

}  // namespace

TEST_F(WindowEventsTest, SkippingTheLogoBringsTheFirstPassSooner) {
  // The declarators are evaluated in order, so the waiting run is wholly over before the tapped
  // one starts.
  uint32_t waited = FirstPassAt(false), skipped = FirstPassAt(true);
  // Compared by adding, since these are unsigned: with waited 1000 and skipped 1200, a subtraction
  // would wrap to 4294967096 and pass.
  EXPECT_GE(waited, skipped + 3500) << "waited " << waited << " ms, skipped " << skipped << " ms";
}

namespace {

int presented = 0;
bool quitWhenPresented = false;
void CountPresent() { ++presented; }
// Overwritten at each frame, so after the loop it tells whether the quit was already requested
// when the last frame was shown.
void CloseWhilePresenting() { quitWhenPresented = QuitRequested; }

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigureSystem(MakeTempFolder("mainloop"), 16, true);
    // Read after ConfigureSystem, which has just been given the folder.
    AppFolder = ProgramFolder();
    ResetInput();
    Options = LaunchOptions{};
    PassNumber = 0;
    Screen = ScreenFrontEnd;
    MenuCursor = 0;
    InOptionsMenu = InStyleMenu = InPackMenu = false;
    ConsoleOpen = false;
    QuitRequested = false;
    presented = 0;
    SetFramePresentedHook(CountPresent);
  }
  void TearDown() override {
    SetFramePresentedHook(nullptr);
    ResetInput();
    Screen = ScreenFrontEnd;
    QuitRequested = false;
    Options = LaunchOptions{};
    ConfigureSystem("", 0, false);
    AppFolder.clear();
  }
};

TEST_F(MainLoopTest, EveryScreenFloorsFuelAndAmmoAndReadsTheKeys) {
  // The about screen and the front end stand in for the game screens too:
  // the floor comes before the screen routine, whichever it is.
  for (int16_t screen : {0, 3, 4, 99, -1}) {
    SCOPED_TRACE(screen);
    Screen = screen;
    Fuel = -3;
    Ammo = -1;
    bool toggle = FrameToggle;
    // Taken just before the pass: the three ticks must equal it, so the pass has to read them
    // before the virtual clock moves on.
    uint32_t clock = GetTickCount();
    HoldKey(DIK_Q, true);
    RunMainLoopPass();
    EXPECT_EQ(Fuel, 0);
    EXPECT_EQ(Ammo, 0);
    EXPECT_NE(FrameToggle, toggle);
    EXPECT_EQ(AnimTick, int32_t(clock));
    EXPECT_EQ(FlashTick, int32_t(clock));
    EXPECT_EQ(ClockTick, int32_t(clock));
    EXPECT_EQ(PrevKeyState[DIK_Q], 128) << "the keyboard handling runs on every screen";
    HoldKey(DIK_Q, false);
  }
  Fuel = 7;
  Ammo = 3;
  RunMainLoopPass();
  EXPECT_EQ(Fuel, 7);
  EXPECT_EQ(Ammo, 3);
  // Five passes in the loop above and one here.
  EXPECT_EQ(PassNumber, 6);
}

TEST_F(MainLoopTest, ExitFinishesAndPresentsItsPassThenTheLoopEnds) {
  MenuCursor = 4;  // "Exit"
  // Enter goes down in pass 3 with the cursor on Exit, so the loop must stop with PassNumber at 3,
  // neither cutting that pass short nor starting a fourth.
  SetKeyScript({{3, DIK_RETURN, true}});
  // Replaces the counting hook, so presented stays 0 in this test.
  SetFramePresentedHook(CloseWhilePresenting);
  quitWhenPresented = false;
  RunMainLoop();
  EXPECT_EQ(PassNumber, 3);
  EXPECT_TRUE(QuitRequested);
  EXPECT_TRUE(quitWhenPresented) << "the pass that chose Exit still shows its frame";
}

TEST_F(MainLoopTest, AQuitRequestBeforeTheLoopStillRunsOnePass) {
  // A close during the logo: the first pass is completed and presented.
  QuitRequested = true;
  RunMainLoop();
  EXPECT_EQ(PassNumber, 1);
  EXPECT_EQ(presented, 1);
}

TEST_F(MainLoopTest, FramesOptionEndsAfterThatPass) {
  // Nothing else asks this loop to end: no key is scripted and QuitRequested starts false.
  Options.Frames = 4;
  RunMainLoop();
  EXPECT_EQ(PassNumber, 4);
  EXPECT_EQ(presented, 4);
}

}  // namespace
