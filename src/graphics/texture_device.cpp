// The render device's textures: the pixels of every picture kept beside
// the renderer's copy, so that a reset can upload them again.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "graphics/device_state.h"
#include "graphics/render_device.h"

namespace {

// Only while the kept pixels are there: a made picture drops them once
// uploaded, and its surface is then kept as it was made.
void MakeTextureSurface(DeviceTexture& texture) {
  const ImagePixels& image = texture.Image;
  // Besides being made only once, the surface needs the pixel count to match the size; widening to
  // size_t first keeps the product from overflowing 32 bits.
  if (texture.Surface || !OffscreenSurface() || image.Pixels.size() != size_t(image.Width) * size_t(image.Height)) return;
  texture.Surface = SDL_CreateRGBSurfaceWithFormat(0, image.Width, image.Height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!texture.Surface) return;
  // Copied row by row because the surface's pitch may be wider than the image's tightly packed
  // rows.
  for (int32_t y = 0; y < image.Height; ++y)
    std::memcpy(static_cast<uint8_t*>(texture.Surface->pixels) + size_t(y) * texture.Surface->pitch,
                &image.Pixels[size_t(y) * image.Width], size_t(image.Width) * 4);
  // Runs are sought only where fully transparent and fully opaque pixels mix. The plane counts its
  // pitch in pixels, hence the division by 4.
  if (texture.Keyed && !texture.Opaque)
    texture.Runs = FindOpaqueRuns({static_cast<uint32_t*>(texture.Surface->pixels), texture.Surface->pitch / 4,
                                   image.Width, image.Height});
  texture.SurfaceBlend = -1;
  texture.SurfaceModulation = 0xFFFFFFFF;
}

}  // namespace

// A texture that already has a handle keeps it and only gets its pixels and drawing state set
// again; a failed creation throws.
void UploadTexture(DeviceTexture& texture) {
  MakeTextureSurface(texture);
  if (!texture.Handle) {
    texture.Handle = SDL_CreateTexture(device.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       texture.Image.Width, texture.Image.Height);
    if (!texture.Handle) FailDevice(kErrNotCreated, "Texture not created");
  }
  SDL_UpdateTexture(texture.Handle, nullptr, texture.Image.Pixels.data(), texture.Image.Width * 4);
  SDL_SetTextureScaleMode(texture.Handle, SDL_ScaleModeNearest);
  texture.Linear = false;
  texture.Blend = -1;
  // Matches the four 255s set below, so the remembered modulation and the texture's own agree.
  texture.Modulation = 0xFFFFFFFF;
  SDL_SetTextureColorMod(texture.Handle, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture.Handle, 255);
}

// Tinted copies belong to their texture and go first, by recursion. The pointer must not be null,
// and device.Textures is left untouched here.
void FreeDeviceTexture(DeviceTexture* texture) {
  for (TintedCopy& tinted : texture->Tinted) FreeDeviceTexture(tinted.Texture);
  if (texture->Handle) SDL_DestroyTexture(texture->Handle);
  if (texture->Surface) SDL_FreeSurface(texture->Surface);
  delete texture;
}

void* CreateDeviceTexture(const ImagePixels& image) {
  if (!device.Open || image.Width <= 0 || image.Height <= 0) return nullptr;
  auto* texture = new DeviceTexture;
  texture->Image = image;
  texture->Opaque = std::all_of(image.Pixels.begin(), image.Pixels.end(), [](uint32_t p) { return (p >> 24) == 255; });
  // Alphas of 0 and 255 give Keyed without Opaque, all 255 gives both, and a single 128 gives
  // neither. Both must be set before the upload, which reads them.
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
  // Listed only once the upload has succeeded, so a failed texture never leaves a dangling pointer
  // here.
  device.Textures.push_back(texture);
  return texture;
}
