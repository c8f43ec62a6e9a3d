// The screen as every drawing module sees it: the back buffer's size,
// whether a display is up to draw on, and the plain picture types. It
// includes nothing of the display, so pictures, text and the ramp can be
// drawn and tested without it.
#pragma once

#include <cstdint>
#include <vector>

inline int16_t ScreenWidth = 640;
inline int16_t ScreenHeight = 480;

// True between Initalize_D3D and ReleaseD3D. Every drawing call is a safe
// no-op while it is False, so game modules can be run without a display.
bool DisplayReady();
// Kept by the display as it opens and closes.
void SetDisplayReady(bool ready);

// A packed colour: alpha, red, green, blue, 8 bits each, alpha on top.
using PackedColor = uint32_t;

struct Rect {
  int32_t Left, Top, Right, Bottom;  // right and bottom exclusive
};

// A decoded picture, one packed A8R8G8B8 value per pixel, row after row.
struct ImagePixels {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
};
