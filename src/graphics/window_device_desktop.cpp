// The screen on the desktop: the back buffer is a target texture of the
// window's renderer, shown letterboxed in the game window at every present,
// on a real graphics card; where OpenGL itself is drawn by the processor,
// SDL's software renderer draws the offscreen picture and only its changes
// reach the window (window_surface_device_desktop.cpp).
#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "graphics/device_state.h"
#include "graphics/quadmath.h"
#include "platform/events.h"
#include "platform/glprobe.h"
#include "platform/presenting.h"

namespace {

SDL_Texture* backBuffer = nullptr;  // the render target
SDL_Texture* darkened = nullptr;    // the picture under the ramp, before scaling
bool integerScale = false;
int windowedWidth = 640, windowedHeight = 480;  // the window to go back to from full screen
bool softwareWindow = false;  // the window is drawn by SDL's software renderer
bool rendererAsked = false;   // the OpenGL renderer's name has been asked

// Chosen once, before the video system starts (the question needs that).
void ChooseRenderer(RendererChoice choice) {
  if (choice == RendererChoice::Software)
    softwareWindow = true;
  else if (choice == RendererChoice::Accelerated)
    softwareWindow = false;
  else if (!rendererAsked)
    softwareWindow = SoftwareRasteriser(AskOpenGLRenderer());
  rendererAsked = true;
  // The software renderer's picture goes to the window as it is, not
  // through an OpenGL texture of SDL's own.
  if (softwareWindow) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

void CreateBackBuffer() {
  backBuffer = SDL_CreateTexture(device.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, device.Width,
                                 device.Height);
  if (!backBuffer) FailDevice(kErrNotAvailable, "Back buffer not created");
  // The picture replaces what is on the screen; its alpha means nothing there.
  SDL_SetTextureBlendMode(backBuffer, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(backBuffer, SDL_ScaleModeNearest);
  SDL_SetRenderTarget(device.Renderer, backBuffer);
}

void DropBackBuffer() {
  if (backBuffer) SDL_DestroyTexture(backBuffer);
  if (darkened) SDL_DestroyTexture(darkened);
  backBuffer = darkened = nullptr;
}

// Larger than any desktop: asking for it gives the largest multiple that fits.
constexpr int kLargestScale = 64;

bool IsFullscreen() { return (SDL_GetWindowFlags(device.Window) & SDL_WINDOW_FULLSCREEN) != 0; }

// Alt+Enter: full screen on the desktop's own mode, or back to a window of
// the chosen size; the picture is fitted anew at every present.
void ToggleFullscreen() {
  if (!device.Window) return;
  if (IsFullscreen()) {
    SDL_SetWindowFullscreen(device.Window, 0);
    SDL_SetWindowResizable(device.Window, SDL_TRUE);
    SDL_SetWindowSize(device.Window, windowedWidth, windowedHeight);
    SDL_SetWindowPosition(device.Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    SDL_GetWindowSize(device.Window, &windowedWidth, &windowedHeight);
    // Cover the desktop first, for want of a window manager that would.
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(device.Window)), &desktop) == 0) {
      SDL_SetWindowPosition(device.Window, desktop.x, desktop.y);
      SDL_SetWindowSize(device.Window, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(device.Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

// The window's place: the chosen multiple of the picture (or the size the
// player left it at last time), or the whole desktop for full screen.
SDL_Rect WindowArea(const DisplayOptions& options) {
  SDL_Rect usable = {0, 0, 0, 0};
  SDL_GetDisplayUsableBounds(0, &usable);
  int requested = options.Scale > 0 ? options.Scale : kLargestScale;
  int scale = FitWindowScale(requested, usable.w, usable.h, device.Width, device.Height);
  SDL_Rect area = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, device.Width * scale, device.Height * scale};
  if (options.WindowWidth > 0 && options.WindowHeight > 0 && options.Scale <= 0) {
    area.w = usable.w > 0 ? std::min(options.WindowWidth, usable.w) : options.WindowWidth;
    area.h = usable.h > 0 ? std::min(options.WindowHeight, usable.h) : options.WindowHeight;
  }
  // Below the picture's own size the menu texts would be a few pixels tall.
  area.w = std::max(area.w, device.Width);
  area.h = std::max(area.h, device.Height);
  windowedWidth = area.w;
  windowedHeight = area.h;
  // Made over the whole desktop, so that it fills the screen even where no
  // window manager answers the full-screen request.
  SDL_Rect desktop;
  if (!options.Windowed && SDL_GetDisplayBounds(0, &desktop) == 0) area = desktop;
  return area;
}

void OpenWindow(const DisplayOptions& options) {
  ChooseRenderer(options.Renderer);
  StartVideoSystem();
  integerScale = options.IntegerScale;
  SDL_Rect area = WindowArea(options);
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.Windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP);
  device.Window = SDL_CreateWindow("Skyrattler DX", area.x, area.y, area.w, area.h, flags);
  if (!device.Window) FailDevice(kErrNotAvailable, "Window not created");
  SDL_SetWindowMinimumSize(device.Window, device.Width, device.Height);
  SetFullscreenToggleHandler(ToggleFullscreen);
  // Sixty presents a second, by the renderer's wait or by the clock.
  SDL_DisplayMode mode;
  StartPresentPacing(SDL_GetWindowDisplayMode(device.Window, &mode) == 0 ? mode.refresh_rate : 0);
  if (softwareWindow) {
    OpenWindowSurfacePicture();
    return;
  }
  device.Renderer = SDL_CreateRenderer(
      device.Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!device.Renderer)
    device.Renderer = SDL_CreateRenderer(device.Window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!device.Renderer) FailDevice(kErrNotAvailable, "Renderer not created");
  CreateBackBuffer();
}

void CloseWindow() {
  if (softwareWindow) CloseWindowSurfacePicture();
  DropBackBuffer();
  if (device.Renderer) SDL_DestroyRenderer(device.Renderer);
  if (device.Window) SDL_DestroyWindow(device.Window);
  device.Renderer = nullptr;
  device.Window = nullptr;
}

void RestoreWindow() {
  if (softwareWindow) return;  // the offscreen picture is never lost
  SDL_SetRenderTarget(device.Renderer, nullptr);
  DropBackBuffer();
  CreateBackBuffer();
}


// The picture goes to the window darkened by the ramp's top level. Scaled
// up, the darkening is done first at the picture's own size (a per-pixel
// multiplication of 640 x 480 instead of the whole screen), and only the
// bars beside the picture are blacked, not the whole window.
void ShowInWindow(uint8_t red, uint8_t green, uint8_t blue) {
  SDL_SetRenderTarget(device.Renderer, nullptr);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(device.Renderer, &outW, &outH);
  Rect fit = FitPicture(outW, outH, device.Width, device.Height, integerScale);
  SDL_Rect dest = {fit.Left, fit.Top, fit.Right - fit.Left, fit.Bottom - fit.Top};
  TellPointerWherePictureIs(dest, outW, outH);
  SDL_Texture* shown = backBuffer;
  bool scaled = dest.w != device.Width || dest.h != device.Height;
  if ((red & green & blue) != 255 && scaled) {
    if (!darkened) {
      darkened = SDL_CreateTexture(device.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, device.Width,
                                   device.Height);
      if (darkened) {
        SDL_SetTextureBlendMode(darkened, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(darkened, SDL_ScaleModeNearest);
      }
    }
    if (darkened && SDL_SetRenderTarget(device.Renderer, darkened) == 0) {
      SDL_SetTextureColorMod(backBuffer, red, green, blue);
      SDL_RenderCopy(device.Renderer, backBuffer, nullptr, nullptr);
      SDL_SetRenderTarget(device.Renderer, nullptr);
      shown = darkened;
      red = green = blue = 255;
    }
  }
  SDL_SetTextureColorMod(backBuffer, red, green, blue);
  SDL_Rect bars[4];
  int count = 0;
  if (dest.y > 0) bars[count++] = {0, 0, outW, dest.y};
  if (dest.y + dest.h < outH) bars[count++] = {0, dest.y + dest.h, outW, outH - dest.y - dest.h};
  if (dest.x > 0) bars[count++] = {0, dest.y, dest.x, dest.h};
  if (dest.x + dest.w < outW) bars[count++] = {dest.x + dest.w, dest.y, outW - dest.x - dest.w, dest.h};
  SDL_SetRenderDrawBlendMode(device.Renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(device.Renderer, 0, 0, 0, 255);
  if (count > 0) SDL_RenderFillRects(device.Renderer, bars, count);
  // Shown smaller than itself, nearest pixels would drop whole rows of the
  // small texts; only then is the picture scaled smoothly.
  bool smaller = dest.w < device.Width || dest.h < device.Height;
  SDL_SetTextureScaleMode(shown, smaller ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_RenderCopy(device.Renderer, shown, nullptr, &dest);
}

void PresentInWindow() {
  if (softwareWindow) {
    PresentOnWindowSurface(integerScale);
    return;
  }
  ShowInWindow(device.Levels[0][255], device.Levels[1][255], device.Levels[2][255]);
  PaceNextPresent();
  SDL_RenderPresent(device.Renderer);
  SDL_SetRenderTarget(device.Renderer, backBuffer);
}

// Through the renderer, the window's picture is the back buffer itself
// until the next frame is drawn.
bool ReadWindowPicture(ImagePixels& picture) {
  return softwareWindow ? ReadKeptPicture(picture) : DeviceReadBackBuffer(picture);
}

const RenderTarget windowTarget = {OpenWindow, CloseWindow, RestoreWindow, PresentInWindow, ReadWindowPicture};

}  // namespace

const RenderTarget& ScreenTarget() { return windowTarget; }

void DeviceSetFullscreen(bool fullscreen) {
  if (device.Window && fullscreen != IsFullscreen()) ToggleFullscreen();
}

void DeviceSetWindowSize(int32_t width, int32_t height) {
  windowedWidth = std::max(width, device.Width);
  windowedHeight = std::max(height, device.Height);
  if (!device.Window || IsFullscreen()) return;
  SDL_SetWindowSize(device.Window, windowedWidth, windowedHeight);
  SDL_SetWindowPosition(device.Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void DeviceSetIntegerScale(bool on) { integerScale = on; }

bool DeviceHasAdjustableWindow() { return true; }

int32_t DeviceLargestWindowScale() {
  if (!device.Window) return 1;
  SDL_Rect usable = {0, 0, 0, 0};
  SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(device.Window)), &usable);
  return FitWindowScale(kLargestScale, usable.w, usable.h, device.Width, device.Height);
}

// OpenGL drawn by the processor costs a whole core to show a 640 x 480
// picture and 60 MB to load; SDL's own software renderer shows the same
// picture for a fraction of either.
bool SoftwareRasteriser(const std::string& renderer) {
  std::string lower = renderer;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}
