// Pictures in and out: BMP and PNG files decoded into plain pixels, and the
// shown picture written as a PNG screenshot.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "graphics/render_device.h"

bool DecodeImage(const std::string& bytes, ImagePixels& image, std::string& error) {
  // The stream reads straight from bytes without copying them. Passing 1 to IMG_Load_RW makes it
  // close the stream even when decoding fails, so only the surface is left to free.
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = stream ? IMG_Load_RW(stream, 1) : nullptr;
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  // Whatever the file's own format, palettes included, each pixel becomes one 0xAARRGGBB value,
  // the layout SavePicturePng takes apart again.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    error = SDL_GetError();
    return false;
  }
  image.Width = argb->w;
  image.Height = argb->h;
  image.Pixels.resize(size_t(argb->w) * argb->h);
  // Copied row by row because a surface's pitch may be wider than its pixels, while image.Pixels
  // has no gaps between rows.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&image.Pixels[size_t(y) * argb->w], static_cast<uint8_t*>(argb->pixels) + size_t(y) * argb->pitch,
                size_t(argb->w) * 4);
  SDL_FreeSurface(argb);
  return true;
}

bool SavePicturePng(const ImagePixels& picture, const uint8_t levels[3][256], const std::string& path) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, picture.Width, picture.Height, 24, SDL_PIXELFORMAT_RGB24);
  if (!out) return false;
  for (int y = 0; y < picture.Height; ++y) {
    uint8_t* row = static_cast<uint8_t*>(out->pixels) + size_t(y) * out->pitch;
    for (int x = 0; x < picture.Width; ++x) {
      // Alpha is dropped here: RGB24 holds three bytes a pixel, red first in memory.
      uint32_t p = picture.Pixels[size_t(y) * picture.Width + x];
      row[x * 3 + 0] = levels[0][(p >> 16) & 0xFF];
      row[x * 3 + 1] = levels[1][(p >> 8) & 0xFF];
      row[x * 3 + 2] = levels[2][p & 0xFF];
    }
  }
  bool saved = IMG_SavePNG(out, path.c_str()) == 0;
  SDL_FreeSurface(out);
  return saved;
}
