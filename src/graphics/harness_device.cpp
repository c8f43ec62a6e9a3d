// The harness's target: the back buffer is an offscreen picture drawn by
// SDL's software renderer, and each present keeps a copy of it for the
// screenshots. The ramp is applied only when a picture is saved; the copy
// keeps the levels as drawn. A web page's canvas shows the same picture.
#include <SDL.h>

#include <cstring>

#include "graphics/device_state.h"
#include "platform/browser.h"

namespace {

SDL_Surface* offscreen = nullptr;  // the back buffer
SDL_Surface* presented = nullptr;  // the picture last shown

void OpenHarness(const DisplayOptions&) { OpenOffscreenPicture(); }

void CloseHarness() {
  if (device.Renderer) SDL_DestroyRenderer(device.Renderer);
  device.Renderer = nullptr;
  CloseOffscreenPicture();
}

void RestoreHarness() {}

void PresentHarness() {
  KeepPresentedPicture();
  WaitForNextPass();
}

const RenderTarget harness = {OpenHarness, CloseHarness, RestoreHarness, PresentHarness, ReadKeptPicture};

}  // namespace

const RenderTarget& HarnessTarget() { return harness; }

void OpenOffscreenPicture() {
  offscreen = SDL_CreateRGBSurfaceWithFormat(0, device.Width, device.Height, 32, SDL_PIXELFORMAT_ARGB8888);
  presented = SDL_CreateRGBSurfaceWithFormat(0, device.Width, device.Height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!offscreen || !presented) FailDevice(kErrNotCreated, "Back buffer not created");
  device.Renderer = SDL_CreateSoftwareRenderer(offscreen);
  if (!device.Renderer) FailDevice(kErrNotAvailable, "Software renderer not created");
}

void CloseOffscreenPicture() {
  if (offscreen) SDL_FreeSurface(offscreen);
  if (presented) SDL_FreeSurface(presented);
  offscreen = presented = nullptr;
}

void KeepPresentedPicture() {
  SDL_RenderFlush(device.Renderer);
  if (device.PictureUnchanged) return;  // the copy is the back buffer already
  std::memcpy(presented->pixels, offscreen->pixels, size_t(offscreen->pitch) * device.Height);
}

const uint32_t* DrawnPictureRow(int32_t y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(offscreen->pixels) + size_t(y) * offscreen->pitch);
}

bool ReadKeptPicture(ImagePixels& picture) {
  picture.Width = device.Width;
  picture.Height = device.Height;
  picture.Pixels.resize(size_t(device.Width) * device.Height);
  for (int32_t y = 0; y < device.Height; ++y)
    std::memcpy(&picture.Pixels[size_t(y) * device.Width], KeptPictureRow(y), size_t(device.Width) * 4);
  return true;
}

const uint32_t* KeptPictureRow(int32_t y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(presented->pixels) + size_t(y) * presented->pitch);
}

SDL_Surface* OffscreenSurface() { return offscreen; }
SDL_Surface* PresentedSurface() { return presented; }
