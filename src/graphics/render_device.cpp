// The render device over SDL: the renderer drawing the 640 x 480 back
// buffer opens on the target chosen once, here, and is closed and restored
// with everything made for it. The video system, the textures, the drawing
// calls, the held frame, the picture caches, the present and each target
// have files of their own.
#include "graphics/render_device.h"

#include <SDL.h>

#include "graphics/device_state.h"

namespace {

// What waits to be drawn goes before the pictures made for it: the held
// calls may copy them.
void DropDrawing() {
  DropHeldCalls();
  DropPendingDrawing();
  ForgetMadePictures();
}

}  // namespace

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
  DropDrawing();
  for (DeviceTexture* texture : device.Textures) FreeDeviceTexture(texture);
  device.Textures.clear();
  if (device.Target) device.Target->Close();
  device.HasPresented = false;
  device.Open = false;
}

bool RenderDeviceOpen() { return device.Open; }

void HideGameWindow() {
  if (device.Window) SDL_HideWindow(device.Window);
}

void RestoreRenderDevice() {
  if (!device.Open) return;
  DropDrawing();  // the made pictures are made again when next drawn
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
