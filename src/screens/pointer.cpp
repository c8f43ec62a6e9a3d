// Pointer presses on the menus turned into the arrow presses that bring the
// bomb cursor to the row pressed, then Enter. The cursor's own rules (rows
// skipped, wrapping) decide the way, tried out on the real cursor and put back.
#include "screens/pointer.h"

#include "core/loop.h"
#include "core/state.h"
#include "input/keyboard.h"
#include "screens/console.h"
#include "screens/frontend.h"

namespace {

// The rows as the menus draw them: text from x 250 at y 200 + 25 * row, the
// cursor's bomb from x 215; a press anywhere on the band of a row counts.
constexpr int kRowsLeft = 210;
constexpr int kRowsRight = 520;
constexpr int kRowsTop = 196;
constexpr int kRowHeight = 25;
constexpr int kRows = 9;
// More steps than any page has rows: a row never reached is no row.
constexpr int kMostSteps = kRows + 1;

int RowAt(int x, int y) {
  if (x < kRowsLeft || x >= kRowsRight || y < kRowsTop) return -1;
  int row = (y - kRowsTop) / kRowHeight;
  return row < kRows ? row : -1;
}

// How many presses of one arrow bring the cursor to the row, or -1.
int StepsTo(int16_t row, void (*step)()) {
  int16_t start = MenuCursor;
  int found = -1;
  for (int steps = 0; steps <= kMostSteps && found < 0; ++steps) {
    if (MenuCursor == row) found = steps;
    else step();
  }
  MenuCursor = start;
  return found;
}

std::vector<uint8_t> KeysToRow(int16_t row) {
  int down = StepsTo(row, FrontEndDown);
  int up = StepsTo(row, FrontEndUp);
  if (down < 0 && up < 0) return {};
  bool goDown = up < 0 || (down >= 0 && down <= up);
  std::vector<uint8_t> keys(goDown ? down : up, goDown ? DIK_DOWN : DIK_UP);
  keys.push_back(DIK_RETURN);
  return keys;
}

}  // namespace

std::vector<uint8_t> KeysForPointerPress(int x, int y) {
  if (Screen == ScreenAbout) return {DIK_RETURN};
  if (Screen != ScreenFrontEnd || ConsoleOpen) return {};
  int row = RowAt(x, y);
  if (row < 0) return {};
  return KeysToRow(static_cast<int16_t>(row));
}
