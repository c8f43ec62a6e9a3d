// The render device's present: the back buffer shown on the chosen target
// through the gamma ramp's levels, the presented picture saved as the
// harness's screenshot, and the back buffer read back.
#include <SDL.h>

#include <cstring>

#include "graphics/device_state.h"
#include "graphics/render_device.h"

void DevicePresent(const uint8_t redLevels[256], const uint8_t greenLevels[256], const uint8_t blueLevels[256]) {
  if (!device.Open) return;
  std::memcpy(device.Levels[0], redLevels, 256);
  std::memcpy(device.Levels[1], greenLevels, 256);
  std::memcpy(device.Levels[2], blueLevels, 256);
  device.PictureUnchanged = SettleHeldFrame();
  SettleDrawing();
  device.Target->Present();
  device.HasPresented = true;
}

bool DeviceReadBackBuffer(ImagePixels& picture) {
  if (!device.Open) return false;
  picture.Width = device.Width;
  picture.Height = device.Height;
  picture.Pixels.assign(size_t(device.Width) * device.Height, 0);
  DrawHeldCalls();
  SettleDrawing();
  SDL_RenderFlush(device.Renderer);
  return SDL_RenderReadPixels(device.Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.Pixels.data(),
                              device.Width * 4) == 0;
}

bool DeviceSavePresented(const std::string& path) {
  if (!device.Open || !device.HasPresented) return false;
  ImagePixels shown;
  if (!device.Target->ReadPresented(shown)) return false;
  return SavePicturePng(shown, device.Levels, path);
}
