// The red texts that rise where points were scored or supplies caught: they
// fade in and out again over 82 frames, rising two pixels a frame.
#include "forces/popups.h"

#include "core/loop.h"
#include "core/state.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "world/level.h"

void AddPopup(const std::string& text, int16_t x, int16_t y) {
  for (PopupRec& p : Popups) {
    if (p.Active) continue;
    p.Active = true;
    p.FadingOut = false;
    p.X = x;
    p.Y = y;
    p.Alpha = 0;
    p.Text = text;
    return;
  }
}

namespace {

// Alpha is single precision: the steps of 0.025 land on 1 and 0 after 41
// frames each way.
void Fade(PopupRec& p) {
  if (p.FadingOut) {
    p.Alpha = static_cast<float>(p.Alpha - 0.025);
    if (p.Alpha <= 0) {
      p.Alpha = 0;
      p.Active = false;
    }
  } else {
    p.Alpha = static_cast<float>(p.Alpha + 0.025);
    if (p.Alpha >= 1) {
      p.Alpha = 1;
      p.FadingOut = true;
    }
  }
}

}  // namespace

void ResetPopups() {
  for (PopupRec& popup : Popups) popup.Active = false;
}

void DrawPopups() {
  if (Paused) return;
  for (PopupRec& p : Popups) {
    if (!p.Active) continue;
    DrawText(FontTerminal9, p.Text, static_cast<int16_t>(p.X - ScrollX), p.Y, PackColor(1, 0, 0, p.Alpha));
    p.Y = static_cast<int16_t>(p.Y - 2);
    Fade(p);
  }
}
