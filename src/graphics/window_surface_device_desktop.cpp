// The game window drawn by the processor: the back buffer is the offscreen
// picture, and a present sends the window only the tiles that changed,
// shaded once at 640 x 480 and stretched by whole pixels. The black bars
// beside the picture are drawn only when the window is new or changed, and
// a present with nothing changed sends nothing at all.
#include <SDL.h>

#include <algorithm>

#include "graphics/device_state.h"
#include "graphics/quadmath.h"
#include "graphics/shown_picture.h"
#include "platform/events.h"
#include "platform/presenting.h"

namespace {

// What the window's pixels were laid out for.
struct Layout {
  SDL_Surface* Surface = nullptr;
  int32_t Width = 0, Height = 0;
  Rect Fit = {0, 0, 0, 0};
  bool Smaller = false;  // shown smaller than the picture: stretched smoothly
  AxisMap Xs, Ys;
  uint8_t Top[3] = {0, 0, 0};  // the ramp's top levels the pixels were shaded with
} layout;

SDL_Surface* shaded = nullptr;   // the kept picture through the ramp, in the window's format
SDL_Surface* staging = nullptr;  // the window's picture, where its format is not plain 32-bit
uint8_t tables[3][256];
std::vector<uint8_t> changed;
std::vector<SDL_Rect> sent;

bool PlainFormat(Uint32 format) { return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888; }

PixelPlane PlaneOf(SDL_Surface* surface) {
  return {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
}

void FreeSurface(SDL_Surface*& surface) {
  if (surface) SDL_FreeSurface(surface);
  surface = nullptr;
}

// The window is new, resized or uncovered: the layout anew, the bars black.
bool LayOut(SDL_Surface* window, bool integerScale) {
  FreeSurface(staging);
  FreeSurface(shaded);
  Uint32 format = PlainFormat(window->format->format) ? window->format->format : Uint32(SDL_PIXELFORMAT_RGB888);
  if (format != window->format->format) staging = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, format);
  shaded = SDL_CreateRGBSurfaceWithFormat(0, device.Width, device.Height, 32, format);
  if (!shaded || (format != window->format->format && !staging)) return false;
  SDL_Surface* target = staging ? staging : window;
  layout.Surface = window;
  layout.Width = window->w;
  layout.Height = window->h;
  layout.Fit = FitPicture(window->w, window->h, device.Width, device.Height, integerScale);
  int32_t w = layout.Fit.Right - layout.Fit.Left, h = layout.Fit.Bottom - layout.Fit.Top;
  layout.Smaller = w < device.Width || h < device.Height;
  layout.Xs = MapAxis(device.Width, w);
  layout.Ys = MapAxis(device.Height, h);
  TellPointerWherePictureIs({layout.Fit.Left, layout.Fit.Top, w, h}, window->w, window->h);
  for (const Rect& bar : BarsBeside(layout.Fit, window->w, window->h)) {
    SDL_Rect area = {bar.Left, bar.Top, bar.Right - bar.Left, bar.Bottom - bar.Top};
    SDL_FillRect(target, &area, SDL_MapRGB(target->format, 0, 0, 0));
  }
  return true;
}

// The areas of changed tiles, shaded and stretched.
void SendChangedTiles(SDL_Surface* target) {
  PixelPlane kept = PlaneOf(PresentedSurface()), shade = PlaneOf(shaded), out = PlaneOf(target);
  for (const Rect& area : ChangedAreas(changed, device.Width, device.Height)) {
    ShadeArea(kept, shade, area, tables);
    if (layout.Smaller) continue;
    Rect shown = StretchArea(shade, layout.Xs, layout.Ys, out, layout.Fit.Left, layout.Fit.Top, area);
    if (shown.Right > shown.Left && shown.Bottom > shown.Top)
      sent.push_back({shown.Left, shown.Top, shown.Right - shown.Left, shown.Bottom - shown.Top});
  }
  if (layout.Smaller) {
    // Nearest pixels would drop whole rows of the small texts.
    SDL_Rect fit = {layout.Fit.Left, layout.Fit.Top, layout.Fit.Right - layout.Fit.Left,
                    layout.Fit.Bottom - layout.Fit.Top};
    SDL_SoftStretchLinear(shaded, nullptr, target, &fit);
    sent.push_back(fit);
  }
}

}  // namespace

void OpenWindowSurfacePicture() {
  OpenOffscreenPicture();
  layout = Layout{};
}

void CloseWindowSurfacePicture() {
  if (device.Renderer) SDL_DestroyRenderer(device.Renderer);
  device.Renderer = nullptr;
  CloseOffscreenPicture();
  FreeSurface(shaded);
  FreeSurface(staging);
  layout = Layout{};
}

void PresentOnWindowSurface(bool integerScale) {
  SDL_RenderFlush(device.Renderer);
  SDL_Surface* window = SDL_GetWindowSurface(device.Window);
  bool fresh = WindowPictureLost || !window || window != layout.Surface || window->w != layout.Width ||
               window->h != layout.Height;
  WindowPictureLost = false;
  if (window && fresh && !LayOut(window, integerScale)) window = nullptr;
  if (!window) {
    layout = Layout{};
    PaceNextPresent();
    return;
  }
  const uint8_t top[3] = {device.Levels[0][255], device.Levels[1][255], device.Levels[2][255]};
  bool reshade = fresh || !std::equal(top, top + 3, layout.Top);
  if (reshade) {
    MakeShadeTables(top[0], top[1], top[2], tables);
    std::copy(top, top + 3, layout.Top);
  }
  // A back buffer left as it was matches what the last present took.
  int32_t count = device.PictureUnchanged && !reshade
                      ? 0
                      : TakeChangedTiles(PlaneOf(OffscreenSurface()), PlaneOf(PresentedSurface()), changed, reshade);
  sent.clear();
  SDL_Surface* target = staging ? staging : window;
  if (count > 0) SendChangedTiles(target);
  if (fresh) sent.assign(1, SDL_Rect{0, 0, window->w, window->h});
  if (staging)
    for (SDL_Rect& rect : sent) SDL_BlitSurface(staging, &rect, window, &rect);
  PaceNextPresent();
  if (!sent.empty()) SDL_UpdateWindowSurfaceRects(device.Window, sent.data(), int(sent.size()));
}
