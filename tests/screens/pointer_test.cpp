// Presses on the menus: the keys they make, and those keys played through
// the key handler land the bomb cursor on the row pressed and choose it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/loop.h"
#include "core/state.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "platform/system.h"
#include "screens/console.h"
#include "screens/frontend.h"
#include "screens/keys.h"
#include "screens/pointer.h"
#include "test_support.h"

namespace {

using Keys = std::vector<uint8_t>;

void ResetMenus() {
  AppFolder = MakeTempFolder("pointer");
  ResetInput();
  Screen = ScreenFrontEnd;
  ConsoleOpen = false;
  InOptionsMenu = InStyleMenu = InPackMenu = false;
  MenuCursor = 0;
  QuitRequested = false;
  Difficulty = 1;
}

// One press per pass and a pass with it up between, as a player's taps.
void PlayKeys(const Keys& keys) {
  for (uint8_t key : keys) {
    HoldKey(key, true);
    HandleKeys();
    HoldKey(key, false);
    HandleKeys();
  }
}

// The middle of a row's band at the menus' text column.
int RowY(int row) { return 200 + 25 * row + 8; }

struct Press {
  const char* what;
  std::function<void()> arrange;
  int x, y;
  Keys keys;
  std::function<bool()> chosen;
};

TEST(PointerPress, ReachesTheRowPressedTheWayTheArrowsDoAndChoosesIt) {
  auto none = [] {};
  auto options = [] { InOptionsMenu = true; };
  const Press presses[] = {
      {"main menu, two rows down", none, 300, RowY(2), {DIK_DOWN, DIK_DOWN, DIK_RETURN}, [] { return InOptionsMenu; }},
      {"main menu, the last row is one up", none, 300, RowY(4), {DIK_UP, DIK_RETURN}, [] { return QuitRequested; }},
      {"the cursor's own row is only chosen", options, 230, RowY(0), {DIK_RETURN}, [] { return !SoundEnabled; }},
      {"options skip the blank row going up", [] { InOptionsMenu = true; MenuCursor = 4; }, 300, RowY(2),
       {DIK_UP, DIK_RETURN}, [] { return Difficulty == 2; }},
      {"style page wraps up to its last row", [] { InStyleMenu = true; }, 300, RowY(3), {DIK_UP, DIK_RETURN},
       [] { return !InStyleMenu && MenuCursor == 0; }},
      {"about screen: anywhere returns", [] { Screen = ScreenAbout; }, 20, 20, {DIK_RETURN},
       [] { return Screen == ScreenFrontEnd; }},
  };
  for (const Press& press : presses) {
    ResetMenus();
    SoundEnabled = true;
    press.arrange();
    Keys keys = KeysForPointerPress(press.x, press.y);
    EXPECT_EQ(keys, press.keys) << press.what;
    PlayKeys(keys);
    EXPECT_TRUE(press.chosen()) << press.what;
  }
}

TEST(PointerPress, MeansNothingOffTheRows) {
  const std::function<void()> cases[] = {
      [] { InOptionsMenu = true; },                        // the options page's blank row 3
      [] { MenuCursor = 0; },                              // left of the rows
      [] { ConsoleOpen = true; },                          // the console has the keys
      [] { Screen = ScreenModern; },                       // a game: the pad flies it
  };
  const int points[][2] = {{300, RowY(3)}, {100, RowY(1)}, {300, RowY(1)}, {300, RowY(1)}};
  for (int i = 0; i < 4; ++i) {
    ResetMenus();
    cases[i]();
    EXPECT_TRUE(KeysForPointerPress(points[i][0], points[i][1]).empty()) << "case " << i;
  }
  ResetMenus();
  EXPECT_TRUE(KeysForPointerPress(300, RowY(9)).empty()) << "below the last row";
}

}  // namespace
