// Where the picture lies in the game window, told to the pointer by both
// ways of showing the window, through the renderer or on the window's surface.
#include <SDL.h>

#include "graphics/device_state.h"
#include "platform/events.h"

// The pointer comes in window coordinates, which differ from the
// renderer's pixels on a high-density display.
void TellPointerWherePictureIs(const SDL_Rect& dest, int outW, int outH) {
  int windowW = 0, windowH = 0;
  SDL_GetWindowSize(device.Window, &windowW, &windowH);
  if (outW <= 0 || outH <= 0) return;
  SetPointerPictureArea(dest.x * windowW / outW, dest.y * windowH / outH, dest.w * windowW / outW,
                        dest.h * windowH / outH, device.Width, device.Height);
}
