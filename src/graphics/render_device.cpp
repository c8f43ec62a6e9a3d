// The render device over SDL: the renderer drawing the 640 x 480 back
// buffer on the target chosen when it opens, and the textures it keeps so
// that a reset can upload them again. The drawing calls, the picture
// caches, the present and each target have files of their own.
#include "graphics/render_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "graphics/device_state.h"
#include "log/log.h"

void FailDevice(int32_t number, const std::string& what) {
  std::string reason = what + ": " + SDL_GetError();
  std::fprintf(stderr, "skyrattler: %s\n", reason.c_str());
  throw GameError(number, reason, "modD3D");
}

void StartVideoSystem() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FailDevice(kErrNotAvailable, "No video");
  device.StartedVideo = true;
}

void UploadTexture(DeviceTexture& texture) {
  if (!texture.Handle) {
    texture.Handle = SDL_CreateTexture(device.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       texture.Image.Width, texture.Image.Height);
    if (!texture.Handle) FailDevice(kErrNotCreated, "Texture not created");
  }
  SDL_UpdateTexture(texture.Handle, nullptr, texture.Image.Pixels.data(), texture.Image.Width * 4);
  SDL_SetTextureScaleMode(texture.Handle, SDL_ScaleModeNearest);
  texture.Linear = false;
  texture.Blend = -1;
  texture.Modulation = 0xFFFFFFFF;
  SDL_SetTextureColorMod(texture.Handle, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture.Handle, 255);
}

void FreeDeviceTexture(DeviceTexture* texture) {
  for (TintedCopy& tinted : texture->Tinted) FreeDeviceTexture(tinted.Texture);
  if (texture->Handle) SDL_DestroyTexture(texture->Handle);
  delete texture;
}

void OpenRenderDevice(const DisplayOptions& options, int32_t width, int32_t height) {
  CloseRenderDevice();
  device.Width = width;
  device.Height = height;
  device.Target = options.Headless ? &HarnessTarget() : &ScreenTarget();
  device.Target->Open(options);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) device.Levels[c][i] = uint8_t(i);
  SDL_SetRenderDrawBlendMode(device.Renderer, SDL_BLENDMODE_BLEND);
  device.Open = true;
}

void CloseRenderDevice() {
  ForgetMadePictures();
  for (DeviceTexture* texture : device.Textures) FreeDeviceTexture(texture);
  device.Textures.clear();
  DropPendingDrawing();
  if (device.Target) device.Target->Close();
  device.HasPresented = false;
  device.Open = false;
}

void ReleaseVideoSystem() {
  if (device.StartedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  device.StartedVideo = false;
}

bool RenderDeviceOpen() { return device.Open; }

void HideGameWindow() {
  if (device.Window) SDL_HideWindow(device.Window);
}

void* CreateDeviceTexture(const ImagePixels& image) {
  if (!device.Open || image.Width <= 0 || image.Height <= 0) return nullptr;
  auto* texture = new DeviceTexture;
  texture->Image = image;
  texture->Opaque = std::all_of(image.Pixels.begin(), image.Pixels.end(), [](uint32_t p) { return (p >> 24) == 255; });
  texture->Keyed = std::all_of(image.Pixels.begin(), image.Pixels.end(), [](uint32_t p) {
    uint32_t alpha = p >> 24;
    return alpha == 0 || alpha == 255;
  });
  try {
    UploadTexture(*texture);
  } catch (...) {
    delete texture;
    throw;
  }
  device.Textures.push_back(texture);
  return texture;
}

void RestoreRenderDevice() {
  if (!device.Open) return;
  DropPendingDrawing();
  ForgetMadePictures();  // made again when next drawn
  device.Target->Restore();
  // After a device reset the old textures may be gone with it: make them anew.
  for (DeviceTexture* texture : device.Textures) {
    if (texture->Handle) SDL_DestroyTexture(texture->Handle);
    texture->Handle = nullptr;
    UploadTexture(*texture);
  }
  SDL_SetRenderDrawBlendMode(device.Renderer, SDL_BLENDMODE_BLEND);
}

void SetDeviceTrace(std::vector<DeviceCall>* trace) { device.Trace = trace; }

DeviceCaps DeviceCapabilities() {
  DeviceCaps caps;
  SDL_RendererInfo info;
  if (!device.Open || SDL_GetRendererInfo(device.Renderer, &info) != 0) return caps;
  caps.Hardware = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  caps.Name = info.name ? info.name : "";
  caps.MaxTextureWidth = info.max_texture_width;
  caps.MaxTextureHeight = info.max_texture_height;
  return caps;
}

bool DeviceWindowPlacement(bool& fullscreen, int32_t& width, int32_t& height) {
  if (!device.Window) return false;
  fullscreen = (SDL_GetWindowFlags(device.Window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (!fullscreen) SDL_GetWindowSize(device.Window, &width, &height);
  return true;
}

void SetDeviceWindowIcon(const ImagePixels& icon) {
  if (!device.Window || icon.Width <= 0 || icon.Height <= 0) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.Pixels.data()), icon.Width,
                                                            icon.Height, 32, icon.Width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(device.Window, surface);
  SDL_FreeSurface(surface);
}
