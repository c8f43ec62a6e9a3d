// The help screen's Controls page: the game's one list of controls as a
// table, and under it the keys and buttons the player added.
#include <algorithm>
#include <string>

#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "screens/controls.h"
#include "screens/helpscreen.h"
#include "screens/settings.h"

namespace {

// Terminal9 is 7 pixels a character: the widths fit the columns.
constexpr int16_t kColumns[3] = {40, 146, 262};
constexpr size_t kWidths[3] = {14, 15, 46};
constexpr int16_t kTop = 80;
constexpr int16_t kLineStep = 12;
constexpr int16_t kOwnKeysY = 416;

// A cell too long for its column goes on in the next line of the same column.
int16_t DrawCell(const std::string& text, int16_t x, int16_t y, size_t width, PackedColor color) {
  int16_t lines = 0;
  for (size_t start = 0; start < text.size(); ++lines) {
    size_t end = start + width >= text.size() ? text.size() : text.rfind(' ', start + width);
    if (end == std::string::npos || end <= start) end = std::min(text.size(), start + width);
    DrawText(FontTerminal9, text.substr(start, end - start), x, static_cast<int16_t>(y + lines * kLineStep), color);
    start = end + (end < text.size() && text[end] == ' ' ? 1 : 0);
  }
  return std::max<int16_t>(lines, 1);
}

// What a control does, screen by screen, in one cell.
std::string WhatItDoes(const ControlRec& row) {
  std::string text;
  auto add = [&text](const std::string& where, const char* what) {
    if (*what) text += (text.empty() ? "" : "; ") + where + what;
  };
  add("menus: ", row.Menus);
  if (std::string(row.Modern) == row.Classic) {
    add("games: ", row.Modern);
  } else {
    add("game: ", row.Modern);
    add("classic: ", row.Classic);
  }
  return text;
}

}  // namespace

void DrawControlsPage() {
  static const char* const kHeads[3] = {"key", "controller", "what it does"};
  for (int c = 0; c < 3; ++c) DrawCell(kHeads[c], kColumns[c], kTop, kWidths[c], ColorYellow);
  int16_t y = kTop + kLineStep + 4;
  for (const ControlRec& row : ControlRows()) {
    const std::string cells[3] = {row.Key, row.Pad, WhatItDoes(row)};
    int16_t lines = 1;
    for (int c = 0; c < 3; ++c) lines = std::max(lines, DrawCell(cells[c], kColumns[c], y, kWidths[c], ColorWhite));
    y = static_cast<int16_t>(y + lines * kLineStep + 1);
  }
  std::string own = "Your own keys:";
  for (const KeyBindingRec& binding : Settings.Bindings) own += " " + BindingLine(binding).substr(5) + ";";
  if (Settings.Bindings.empty()) own += " none added (the Keys page adds them)";
  DrawCell(own, kColumns[0], kOwnKeysY, 80, ColorYellow);
}
