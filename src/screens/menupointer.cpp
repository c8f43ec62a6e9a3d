// A click on a menu row steps the bomb cursor there with Down or Up, one
// tap every other pass (a key must be seen up between two presses), then
// taps Enter: the same key presses, in the same pass order, as the
// keyboard's, and recorded as such. The pointer shows while it moves and
// hides again while a game is being played.
#include "screens/menupointer.h"

#include <cstdint>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "platform/events.h"
#include "platform/system.h"
#include "screens/classicflow.h"
#include "screens/console.h"
#include "screens/frontend.h"
#include "screens/helpscreen.h"
#include "screens/newgame.h"

namespace {

constexpr uint32_t kPointerRestMs = 1000;
// More steps than any page has rows: a cursor that will not get there stops.
constexpr int kMostSteps = 10;

bool pointerShown = false;
uint32_t lastMoved = 0;

struct ClickRec {
  bool Pending = false;
  bool InHelp = false;  // the row is the help screen's
  int16_t Row = 0;
  int Steps = 0;
  bool TappedLastPass = false;
} click;

void ShowPointer(bool shown) {
  if (shown != pointerShown) ShowCursor(shown);
  pointerShown = shown;
}

// The front end's rows as drawn: text at 200 + 25 x row, the cursor 4 above.
int16_t MenuRowAt(int32_t x, int32_t y) {
  if (x < 215 || x > 480 || y < 196) return -1;
  int16_t row = static_cast<int16_t>((y - 196) / 25);
  return row <= 8 && MenuRowShown(row) ? row : -1;
}

void TakeClick(int32_t x, int32_t y) {
  click = {};
  if (HelpOpen) {
    click.Row = HelpRowAt(x, y);
    click.InHelp = true;
  } else if (Screen == ScreenAbout) {
    click.Row = MenuCursor;  // the about screen's only key is Enter
  } else if (Screen == ScreenFrontEnd && !ConsoleOpen) {
    click.Row = MenuRowAt(x, y);
  } else {
    return;
  }
  click.Pending = click.Row >= 0;
}

int16_t CursorNow() { return click.InHelp ? HelpCursor() : Screen == ScreenAbout ? click.Row : MenuCursor; }

void TapNextKey() {
  if (click.TappedLastPass) {
    click.TappedLastPass = false;
    return;
  }
  bool stillThere = click.InHelp == HelpOpen && (click.InHelp || Screen == ScreenFrontEnd || Screen == ScreenAbout);
  if (!stillThere || click.Steps > kMostSteps) {
    click.Pending = false;
    return;
  }
  int16_t now = CursorNow();
  if (now == click.Row) {
    TapKey(DIK_RETURN);
    click.Pending = false;
  } else {
    TapKey(click.Row > now ? DIK_DOWN : DIK_UP);
    ++click.Steps;
  }
  click.TappedLastPass = true;
}

}  // namespace

void DrivePointer() {
  PointerReport pointer = ReadPointer();
  uint32_t now = GetTickCount();
  if (pointer.Moved || pointer.Clicked) {
    lastMoved = now;
    ShowPointer(true);
  } else if (pointerShown && GameInFlight() && now - lastMoved > kPointerRestMs) {
    ShowPointer(false);
  }
  if (pointer.Clicked) TakeClick(pointer.ClickX, pointer.ClickY);
  if (click.Pending) TapNextKey();
}
