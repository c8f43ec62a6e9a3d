// The screen in a web page: the harness's offscreen picture, copied onto
// the page's canvas at every present. The canvas is the window's own
// surface; the page scales it.
#include <SDL.h>

#include "graphics/device_state.h"
#include "platform/browser.h"

namespace {

SDL_Surface* shown = nullptr;  // the picture with the ramp applied

void OpenCanvas(const DisplayOptions&) {
  StartVideoSystem();
  device.Window = SDL_CreateWindow("Skyrattler DX", 0, 0, device.Width, device.Height, 0);
  if (!device.Window) FailDevice(kErrNotAvailable, "Window not created");
  OpenOffscreenPicture();
  shown = SDL_CreateRGBSurfaceWithFormat(0, device.Width, device.Height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shown) FailDevice(kErrNotCreated, "Canvas picture not created");
  SDL_SetSurfaceBlendMode(shown, SDL_BLENDMODE_NONE);
}

void CloseCanvas() {
  if (device.Renderer) SDL_DestroyRenderer(device.Renderer);
  if (device.Window) SDL_DestroyWindow(device.Window);
  device.Renderer = nullptr;
  device.Window = nullptr;
  CloseOffscreenPicture();
  if (shown) SDL_FreeSurface(shown);
  shown = nullptr;
}

void RestoreCanvas() {}

// The ramp is applied to every level on the way, as the screen would; the
// copy onto the canvas converts to whatever layout the canvas keeps.
void PresentOnCanvas() {
  KeepPresentedPicture();
  SDL_Surface* canvas = SDL_GetWindowSurface(device.Window);
  if (canvas && shown) {
    for (int32_t y = 0; y < device.Height; ++y) {
      const uint32_t* from = KeptPictureRow(y);
      uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shown->pixels) + y * shown->pitch);
      for (int32_t x = 0; x < device.Width; ++x) {
        uint32_t p = from[x];
        to[x] = 0xFF000000u | (uint32_t(device.Levels[0][(p >> 16) & 0xFF]) << 16) |
                (uint32_t(device.Levels[1][(p >> 8) & 0xFF]) << 8) | device.Levels[2][p & 0xFF];
      }
    }
    SDL_BlitSurface(shown, nullptr, canvas, nullptr);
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
