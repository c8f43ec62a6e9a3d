// How the 640 x 480 picture reaches the player, fixed before the display
// opens: the shell fills it from the command line and the settings, the
// render device opens by it.
#pragma once

#include <cstdint>

// Which renderer draws the window: the automatic choice is SDL's software
// renderer where OpenGL is drawn by the processor, the accelerated one else.
enum class RendererChoice { Automatic, Software, Accelerated };

struct DisplayOptions {
  bool Headless = false;      // offscreen picture, no window
  bool Windowed = false;      // a window instead of the desktop's full screen
  int Scale = 0;              // window size as a multiple of 640 x 480 (0: once), kept on the desktop
  bool IntegerScale = false;  // scale the picture only by whole multiples
  RendererChoice Renderer = RendererChoice::Automatic;
  int32_t WindowWidth = 0;    // a window of this size instead (0: by Scale)
  int32_t WindowHeight = 0;
};
