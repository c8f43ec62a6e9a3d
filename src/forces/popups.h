// The red texts that rise where points were scored or supplies caught.
#pragma once

#include <cstdint>
#include <string>

struct PopupRec {
  int16_t X = 0;
  int16_t Y = 0;
  float Alpha = 0;
  bool FadingOut = false;
  bool Active = false;
  std::string Text;
};

inline PopupRec Popups[32];

// No pop-up showing.
void ResetPopups();
void AddPopup(const std::string& text, int16_t x, int16_t y);
void DrawPopups();
