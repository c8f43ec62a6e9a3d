// The F1 screen: opening it pauses a running game and keeps the game's keys
// away from it, every change is in the settings file at once, and the keys
// and buttons it binds are written as the file's lines; its controls page and the
// README's table are one list.
#include <gtest/gtest.h>

#include "core/loop.h"
#include "core/state.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "input/padbuttons.h"
#include "platform/events.h"
#include "screens/controls.h"
#include "screens/frontend.h"
#include "screens/helpscreen.h"
#include "screens/keys.h"
#include "screens/settings.h"
#include "test_support.h"

namespace {

class HelpScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInput();
    ResetGameState();
    Screen = ScreenFrontEnd;
    MenuCursor = 0;
    InOptionsMenu = InStyleMenu = InPackMenu = false;
    HelpOpen = false;
    path = MakeTempFolder("help") + "settings.cfg";
    WriteFile(path, "# mine\nbind Q = SPACE\nnonsense here\n");
    LoadSettings(path);
    ApplySettings();
  }
  void TearDown() override { HelpOpen = false; }

  // One press and release, a pass each, as a player's tap.
  void Tap(uint8_t code) {
    HoldKey(code, true);
    HandleKeys();
    HoldKey(code, false);
    HandleKeys();
  }
  void Taps(std::initializer_list<uint8_t> codes) {
    for (uint8_t code : codes) Tap(code);
  }
  std::string File() { return ReadFile(path); }

  std::string path;
};

TEST_F(HelpScreen, PausesARunningGameKeepsItsKeysAndLeavesItPaused) {
  Screen = ScreenModern;
  Tap(DIK_F1);
  EXPECT_TRUE(HelpOpen);
  EXPECT_TRUE(Paused);
  Taps({DIK_P, DIK_ESCAPE});  // P reaches no game; Esc closes the screen only
  EXPECT_FALSE(HelpOpen);
  EXPECT_EQ(Screen, ScreenModern);
  EXPECT_TRUE(Paused);
  // On the menus nothing is paused, and the arrows move the screen's rows only.
  Screen = ScreenFrontEnd;
  Paused = false;
  Taps({DIK_F1, DIK_DOWN});
  EXPECT_FALSE(Paused);
  EXPECT_EQ(MenuCursor, 0);
  EXPECT_EQ(HelpCursor(), 1);
  Tap(DIK_DOWN);  // the Controls page has two rows, its tabs and Close: the cursor wraps
  EXPECT_EQ(HelpCursor(), 0);
  Tap(DIK_F1);
  EXPECT_FALSE(HelpOpen);
}

TEST_F(HelpScreen, EveryChangeIsInTheFileAtOnce) {
  Taps({DIK_F1, DIK_RIGHT, DIK_RIGHT, DIK_DOWN, DIK_DOWN, DIK_LEFT, DIK_LEFT});  // Sound, effects volume
  EXPECT_NE(File().find("\neffects_volume = 80\n"), std::string::npos) << File();
  Taps({DIK_DOWN, DIK_RETURN});  // voice off, as the Options page's row
  EXPECT_FALSE(VoiceEnabled);
  EXPECT_NE(File().find("\nvoice = 0\n"), std::string::npos) << File();
  // The player's own lines stay; the unusable one is listed for the screen.
  EXPECT_EQ(File().rfind("# mine\nbind Q = SPACE\nnonsense here\n", 0), 0u) << File();
  ASSERT_EQ(SettingsNotes().size(), 1u);
  EXPECT_NE(SettingsNotes()[0].find("nonsense here"), std::string::npos);
}

TEST_F(HelpScreen, BindsKeysAndButtonsRemovesThemAndGoesBackToTheDefaults) {
  Taps({DIK_F1, DIK_LEFT, DIK_DOWN, DIK_RETURN, DIK_W});  // Keys page, Up: W
  EXPECT_NE(File().find("\nbind W = UP\n"), std::string::npos) << File();
  Taps({DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_RETURN});  // Bomb: a controller button
  PadButtonPressed = true;
  LastPadButton = PadY;
  HandleKeys();
  EXPECT_NE(File().find("\nbind PAD_Y = SPACE\n"), std::string::npos) << File();
  Tap(0xD3);  // Delete: the bomb's last binding goes, the older one stays
  EXPECT_EQ(File().find("PAD_Y"), std::string::npos) << File();
  EXPECT_NE(File().find("\nbind Q = SPACE\n"), std::string::npos) << File();
  Tap(DIK_ESCAPE);
  EXPECT_FALSE(HelpOpen);
  // Back to the defaults: every binding line goes, from the game and the file.
  Taps({DIK_F1, DIK_LEFT, DIK_UP, DIK_UP, DIK_RETURN});
  EXPECT_EQ(File().find("bind "), std::string::npos) << File();
  EXPECT_TRUE(Settings.Bindings.empty());
}

TEST_F(HelpScreen, ABindingThatIsThereAlreadyIsNotAddedTwice) {
  Taps({DIK_F1, DIK_LEFT, DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_RETURN, DIK_Q});
  std::string text = File();
  EXPECT_EQ(text.find("bind Q = SPACE"), text.rfind("bind Q = SPACE")) << text;
}

TEST(Controls, TheReadmeTableIsTheGamesList) {
  std::string readme = ReadFile(std::string(SKYRATTLER_SOURCE_DIR) + "/README.md");
  size_t start = readme.find("| key | controller |");
  ASSERT_NE(start, std::string::npos) << "the README has no controls table";
  size_t end = readme.find("\n\n", start);
  EXPECT_EQ(readme.substr(start, end - start + 1), ControlsTable())
      << "the README's controls table differs from ControlRows() in src/shell/controls.cpp";
}

}  // namespace
