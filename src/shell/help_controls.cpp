// The help screen's Controls page: the game's one list of controls as a
// table, and under it the keys and buttons the player added.
#include <algorithm>
#include <string>

#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "shell/controls.h"
#include "shell/helpscreen.h"
#include "shell/settings.h"

namespace {

constexpr int16_t kColumns[5] = {44, 140, 256, 370, 490};
constexpr int16_t kTop = 84;
constexpr int16_t kLineStep = 13;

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

}  // namespace

void DrawControlsPage() {
  static const char* const kHeads[5] = {"key", "controller", "in the menus", "modern game", "classic game"};
  static const size_t kWidths[5] = {15, 18, 18, 19, 19};
  for (int c = 0; c < 5; ++c) DrawCell(kHeads[c], kColumns[c], kTop, kWidths[c], ColorYellow);
  int16_t y = kTop + kLineStep + 4;
  for (const ControlRec& row : ControlRows()) {
    const char* cells[5] = {row.Key, row.Pad, row.Menus, row.Modern, row.Classic};
    int16_t lines = 1;
    for (int c = 0; c < 5; ++c) lines = std::max(lines, DrawCell(cells[c], kColumns[c], y, kWidths[c], ColorWhite));
    y = static_cast<int16_t>(y + lines * kLineStep + 2);
  }
  std::string own = "Your own keys:";
  for (const KeyBindingRec& binding : Settings.Bindings) own += " " + BindingLine(binding).substr(5) + ";";
  if (Settings.Bindings.empty()) own += " none added (the Keys page adds them)";
  DrawCell(own, kColumns[0], static_cast<int16_t>(y + 4), 90, ColorYellow);
}
