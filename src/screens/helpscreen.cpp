// The help screen's frame: its pages' rows, the cursor and the keys that
// move it, and the panel drawn over the current screen.
#include "screens/helpscreen.h"

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "input/keyboard.h"
#include "screens/classicflow.h"
#include "screens/newgame.h"
#include "screens/settings.h"

namespace {

// Indexed by page, so the names must stay in the order of HelpPageId.
constexpr const char* kPageNames[HelpPageCount] = {"Controls", "Display", "Sound", "Keys"};
constexpr int16_t kTabY = 52;
constexpr int16_t kRowsTop = 88;
constexpr int16_t kRowStep = 24;
constexpr int16_t kControlsCloseY = 394;
constexpr int16_t kRowLeft = 72;

int16_t page = HelpControls;
int16_t cursor = 0;
// Empty after a save that worked; otherwise the line DrawNotes shows in red.
std::string saveFailure;

std::vector<HelpRow> PageRows() {
  std::vector<HelpRow> rows;
  if (page == HelpDisplay) rows = DisplayRows();
  else if (page == HelpSound) rows = SoundRows();
  else if (page == HelpRemap) rows = RemapRows();
  // Added to each page, so even Controls, which has no rows of its own, can be closed. Delete (0)
  // does nothing here.
  rows.push_back({"Close", [](int step) {
                    if (step != 0) HelpKey();
                  }});
  return rows;
}

// Row 0 is the line of tabs and the page's rows count from 1, so row 2 of a listed page lies at 88
// + 24 = 112.
int16_t RowY(int16_t row) {
  if (row == 0) return kTabY;
  if (page == HelpControls) return kControlsCloseY;
  return static_cast<int16_t>(kRowsTop + kRowStep * (row - 1));
}

void TurnPage(int step) {
  // Adding the page count first keeps the remainder from going negative: Left from page 0 gives (0
  // - 1 + 4) % 4 = 3.
  page = static_cast<int16_t>((page + step + HelpPageCount) % HelpPageCount);
  HelpCapturing = -1;
}

void ChangeRow(int step) {
  if (cursor == 0) {
    if (step != 0) TurnPage(step);
    return;
  }
  // The local list keeps the called function alive while it changes settings or closes the screen.
  // Its index is one less than the cursor because the tab is not in it.
  std::vector<HelpRow> rows = PageRows();
  if (cursor <= static_cast<int16_t>(rows.size())) rows[cursor - 1].Change(step);
}

void MoveCursor(int step) {
  int16_t count = HelpRowCount();
  cursor = static_cast<int16_t>((cursor + step + count) % count);
}

// A running game stops as under P, and stays stopped when the screen closes.
void PauseTheGame() {
  // TogglePause would set an already paused game running again.
  if (Paused) return;
  bool modern = Screen == ScreenModern && !GameOver;
  bool classic = Screen == ScreenClassic && ClassicScreen == ClassicGameScreen && !ClassicOver;
  if (modern || classic) TogglePause();
}

void DrawTabs() {
  int16_t x = kRowLeft;
  for (int16_t p = 0; p < HelpPageCount; ++p) {
    DrawText(FontArialBlack12, kPageNames[p], x, kTabY, p == page ? ColorYellow : ColorWhite);
    x = static_cast<int16_t>(x + 110);
  }
}

void DrawNotes() {
  int16_t y = 430;
  if (!saveFailure.empty()) {
    DrawText(FontTerminal9, saveFailure, 44, y, ColorRed);
    y = static_cast<int16_t>(y + 12);
  }
  const std::vector<std::string>& notes = SettingsNotes();
  // The lines at 430 and 442 are all that fit, so a failure message leaves room for one note.
  for (size_t i = 0; i < notes.size() && y < 450; ++i, y = static_cast<int16_t>(y + 12))
    DrawText(FontTerminal9, notes[i], 44, y, ColorYellow);
}

}  // namespace

void HelpKey() {
  HelpOpen = !HelpOpen;
  // Opening and closing both drop a wait for a key, so none is left over for the next visit.
  HelpCapturing = -1;
  if (!HelpOpen) return;
  page = HelpControls;
  cursor = 0;
  PauseTheGame();
}

void HelpKeys() {
  // The wait comes before the other tests, so Escape ends it without closing the screen, and the
  // arrows can be bound without moving the cursor.
  if (HelpCapturing >= 0) {
    CaptureBinding();
    return;
  }
  if (KeyPressed(DIK_ESCAPE)) {
    HelpKey();
    return;
  }
  // The tests run in order within one pass: with Down and Right pressed together, the cursor moves
  // first and the new row is changed.
  if (KeyPressed(DIK_UP)) MoveCursor(-1);
  if (KeyPressed(DIK_DOWN)) MoveCursor(1);
  if (KeyPressed(DIK_LEFT)) ChangeRow(-1);
  if (KeyPressed(DIK_RIGHT) || KeyPressed(DIK_RETURN)) ChangeRow(1);
  if (KeyPressed(DIK_BACK) || KeyPressed(0xD3)) ChangeRow(0);
  // A change can leave the page with fewer rows, so the cursor is pulled back to the last one.
  if (cursor >= HelpRowCount()) cursor = static_cast<int16_t>(HelpRowCount() - 1);
}

int16_t HelpCursor() { return cursor; }
int16_t HelpRowCount() { return static_cast<int16_t>(PageRows().size() + 1); }

// Each band is 24 high and starts 4 above its text: row 1 at 88 takes 84 to 107. Points from 72 to
// 83, between tabs and rows, belong to none.
int16_t HelpRowAt(int32_t x, int32_t y) {
  if (x < kRowLeft - 32 || x > 600) return -1;
  for (int16_t row = 0; row < HelpRowCount(); ++row)
    if (y >= RowY(row) - 4 && y < RowY(row) - 4 + kRowStep) return row;
  return -1;
}

void SaveHelpChange() {
  saveFailure = SaveSettings() ? "" : "The settings could not be saved (see the log)";
}

void DrawHelpScreen() {
  DrawGradientRect(32, 16, 576, 448, 0.0f, 0.0f, 0.35f, 0.94f);
  DrawText(FontArialBlack8, "HELP AND SETTINGS", 44, 26, ColorWhite);
  DrawText(FontArialBlack8, "Up/Down choose   Left/Right/Enter change   F1 or Esc close", 250, 26, ColorWhite);
  DrawTabs();
  if (page == HelpControls) DrawControlsPage();
  std::vector<HelpRow> rows = PageRows();
  for (size_t i = 0; i < rows.size(); ++i)
    DrawText(FontArialBlack12, rows[i].Text, kRowLeft, RowY(static_cast<int16_t>(i + 1)), ColorWhite);
  DrawSprite(kRowLeft - 30, RowY(cursor) - 3, 24, 24, "bomb", 0, 0, false, 1.0f, static_cast<float>(-(3.14 / 4)),
             1.0f, 1.0f, 1.0f);
  DrawNotes();
}
