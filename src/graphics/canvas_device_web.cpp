// The screen in a web page: the harness's offscreen picture, copied onto
// the page's canvas at every present. The canvas is the window's own
// surface; the page scales it.
#include <SDL.h>

#include "graphics/device_state.h"
#include "platform/browser.h"
#include "platform/events.h"

namespace {

void OpenCanvas(const DisplayOptions&) {
  StartVideoSystem();
  device.Window = SDL_CreateWindow("Skyrattler DX", 0, 0, device.Width, device.Height, 0);
  if (!device.Window) FailDevice(kErrNotAvailable, "Window not created");
  OpenOffscreenPicture();
  // The page scales the canvas by its style alone: the pointer comes in the
  // canvas's own pixels, which are the picture's.
  SetPointerPictureArea(0, 0, device.Width, device.Height, device.Width, device.Height);
}

void CloseCanvas() {
  if (device.Renderer) SDL_DestroyRenderer(device.Renderer);
  if (device.Window) SDL_DestroyWindow(device.Window);
  device.Renderer = nullptr;
  device.Window = nullptr;
  CloseOffscreenPicture();
}

void RestoreCanvas() {}

// The ramp is applied to every level on the way, as the screen would, and
// each pixel is written straight in the layout the canvas keeps: a second
// picture and a converting blit cost a slow phone a quarter of its pass.
void PresentOnCanvas() {
  KeepPresentedPicture();
  SDL_Surface* canvas = SDL_GetWindowSurface(device.Window);
  if (canvas && canvas->format->BytesPerPixel == 4 && canvas->w >= device.Width && canvas->h >= device.Height) {
    const SDL_PixelFormat& layout = *canvas->format;
    uint32_t red[256], green[256], blue[256];
    for (int level = 0; level < 256; ++level) {
      red[level] = layout.Amask | (uint32_t(device.Levels[0][level]) << layout.Rshift);
      green[level] = uint32_t(device.Levels[1][level]) << layout.Gshift;
      blue[level] = uint32_t(device.Levels[2][level]) << layout.Bshift;
    }
    for (int32_t y = 0; y < device.Height; ++y) {
      const uint32_t* from = KeptPictureRow(y);
      uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(canvas->pixels) + y * canvas->pitch);
      for (int32_t x = 0; x < device.Width; ++x) {
        uint32_t p = from[x];
        to[x] = red[(p >> 16) & 0xFF] | green[(p >> 8) & 0xFF] | blue[p & 0xFF];
      }
    }
    SDL_UpdateWindowSurface(device.Window);
  }
  WaitForNextPass();
}

const RenderTarget canvasTarget = {OpenCanvas, CloseCanvas, RestoreCanvas, PresentOnCanvas, ReadKeptPicture};

}  // namespace

const RenderTarget& ScreenTarget() { return canvasTarget; }

// The page fits the canvas to the browser's window itself.
void DeviceSetFullscreen(bool) {}
void DeviceSetWindowSize(int32_t, int32_t) {}
void DeviceSetIntegerScale(bool) {}
int32_t DeviceLargestWindowScale() { return 1; }
