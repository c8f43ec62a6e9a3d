// The one list of the game's controls, and its form as a Markdown table.
#include "screens/controls.h"

// Holds the controls as one list and writes that list out as Markdown. The list is built on the
// first call and lives until the program ends, so the returned reference stays valid.
// ControlsTable walks it in order, and the fields of a row stand in the same order as the columns
// of the header, so a new column needs a change in the struct, the rows, the header and the
// joining line.
const std::vector<ControlRec>& ControlRows() {
  static const std::vector<ControlRec> kRows = {
      {"Up / Down", "D-pad, left stick", "move the bomb cursor", "climb / dive", ""},
      {"Left / Right", "D-pad, left stick", "", "fly left / right", "turn the chopper"},
      {"Enter", "Start", "choose", "", ""},
      {"Space", "A", "", "drop bombs; leave the results", "drop bombs"},
      {"Esc", "B", "", "end the game", "end the game, leave the title"},
      {"P, F3, Pause", "Back", "", "pause", "pause"},
      {"F2", "", "", "", "start a game on the classic title"},
      {"1 to 0, R, G, B", "", "", "", "background colour"},
      {"S", "", "", "", "sound on or off"},
      {"Y / N", "", "", "", "play again?"},
      {"` (left of 1)", "", "open the console", "", ""},
      {"F1", "Guide, or hold Back", "help and settings", "help and settings (pauses)", "help and settings (pauses)"},
      {"Alt+Enter", "", "full screen or a window", "full screen or a window", "full screen or a window"},
      {"mouse click, tap", "", "move the cursor there and choose", "", ""},
  };
  return kRows;
}

std::string ControlsTable() {
  std::string table =
      "| key | controller | in the menus | modern game | classic game |\n"
      "|---|---|---|---|---|\n";
  // An empty text becomes a bare bar, which avoids a double space: "F2" gives "F2 |" and "" gives
  // "|".
  auto cell = [](const char* text) { return std::string(text) + (*text ? " |" : "|"); };
  for (const ControlRec& row : ControlRows())
    table += "| " + cell(row.Key) + " " + cell(row.Pad) + " " + cell(row.Menus) + " " + cell(row.Modern) + " " +
             cell(row.Classic) + "\n";
  return table;
}
