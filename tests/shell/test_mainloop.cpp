// One pass of the main loop: the tick reads, the fuel and ammunition floor
// on every screen, the keyboard on every screen, and a quit that lets the
// pass finish and present its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/state.h"
#include "graphics/display.h"
#include "input/keyboard.h"
#include "log/log.h"
#include "platform/events.h"
#include "platform/system.h"
#include "shell/console.h"
#include "shell/frame.h"
#include "shell/frontend.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "test_support.h"

namespace {

int presented = 0;
bool quitWhenPresented = false;
void CountPresent() { ++presented; }
void CloseWhilePresenting() { quitWhenPresented = QuitRequested; }

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigureSystem(MakeTempFolder("mainloop"), 16, true);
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
  EXPECT_EQ(PassNumber, 6);
}

TEST_F(MainLoopTest, ExitFinishesAndPresentsItsPassThenTheLoopEnds) {
  MenuCursor = 4;  // "Exit"
  SetKeyScript({{3, DIK_RETURN, true}});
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
  Options.Frames = 4;
  RunMainLoop();
  EXPECT_EQ(PassNumber, 4);
  EXPECT_EQ(presented, 4);
}

}  // namespace
