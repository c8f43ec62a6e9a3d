// The render device over SDL: one renderer drawing into a 640 x 480 back
// buffer, either a software renderer on an offscreen picture (the harness)
// or a renderer whose target texture is shown letterboxed in the game
// window. The window's renderer is the accelerated one on a real graphics
// card and SDL's software renderer where OpenGL itself is drawn by the
// processor. In a web page the harness's offscreen picture is drawn and
// copied onto the page's canvas. The drawing code is the same for all.
#include "graphics/render_device.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "graphics/quadmath.h"
#include "log/log.h"
#include "platform/browser.h"
#include "platform/events.h"
#include "platform/presenting.h"

namespace {

constexpr int32_t kErrNotAvailable = static_cast<int32_t>(0x8876086A);

struct DeviceTexture;

// A picture as one tint shows it, made the first time it is drawn so: a
// plain copy of it then costs what an untinted picture costs, instead of a
// multiplication per pixel every frame.
struct TintedCopy {
  uint32_t Tint = 0;  // red, green, blue
  DeviceTexture* Texture = nullptr;
};
constexpr size_t kTintsKept = 4;

struct DeviceTexture {
  SDL_Texture* Handle = nullptr;
  ImagePixels Image;  // kept so a reset can upload it again
  bool Opaque = false;
  // Every pixel fully opaque or fully clear (a keyed picture): tinting it
  // beforehand gives exactly what tinting it while drawing gives.
  bool Keyed = false;
  SDL_BlendMode Blend = SDL_BLENDMODE_INVALID;
  uint32_t Modulation = 0xFFFFFFFF;
  SDL_ScaleMode Scale = SDL_ScaleModeNearest;
  std::vector<TintedCopy> Tinted;
};

// An opaque top-to-bottom gradient, made once as a picture of its rows: one
// copy a frame instead of a fill per row.
struct GradientPicture {
  Rect Area;
  PackedColor Top, Bottom;
  DeviceTexture* Texture;
};
constexpr size_t kGradientsKept = 8;

struct Device {
  bool Open = false;
  bool Headless = true;
  bool OnPage = false;  // offscreen, shown on the web page's canvas
  bool IntegerScale = false;
  int WindowedWidth = 640, WindowedHeight = 480;  // the window to go back to from full screen
  int32_t Width = 640, Height = 480;
  SDL_Window* Window = nullptr;
  SDL_Renderer* Renderer = nullptr;
  SDL_Surface* Offscreen = nullptr;   // headless back buffer
  SDL_Texture* BackBuffer = nullptr;  // window back buffer (render target)
  SDL_Texture* Darkened = nullptr;    // window: the picture under the ramp, before scaling
  SDL_Surface* Presented = nullptr;   // headless: the picture last shown
  SDL_Surface* Shown = nullptr;       // page: the picture with the ramp applied
  bool HasPresented = false;
  bool StartedVideo = false;  // the video system is ours to stop at the end
  bool SoftwareWindow = false;  // the window is drawn by SDL's software renderer
  bool RendererAsked = false;   // the OpenGL renderer's name has been asked
  uint8_t Levels[3][256] = {};
  std::vector<DeviceTexture*> Textures;
  std::vector<GradientPicture> Gradients;
  // The clear waits for the frame's first drawing, which often covers the
  // whole picture (the sky) and makes it needless.
  bool ClearPending = false;
  // Fills of one colour in a row go to the renderer together.
  std::vector<SDL_Rect> PendingFills;
  PackedColor PendingColor = 0;
  std::vector<DeviceCall>* Trace = nullptr;
} device;

// The log block names the display error; the renderer's own reason goes to
// standard error for whoever looks into it.
[[noreturn]] void Fail(int32_t number, const std::string& what) {
  std::string reason = what + ": " + SDL_GetError();
  std::fprintf(stderr, "skyrattler: %s\n", reason.c_str());
  throw GameError(number, reason, "modD3D");
}

void Upload(DeviceTexture& texture) {
  if (!texture.Handle) {
    texture.Handle = SDL_CreateTexture(device.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       texture.Image.Width, texture.Image.Height);
    if (!texture.Handle) Fail(static_cast<int32_t>(0x8876017C), "Texture not created");
  }
  SDL_UpdateTexture(texture.Handle, nullptr, texture.Image.Pixels.data(), texture.Image.Width * 4);
  SDL_SetTextureScaleMode(texture.Handle, SDL_ScaleModeNearest);
  texture.Scale = SDL_ScaleModeNearest;
  texture.Blend = SDL_BLENDMODE_INVALID;
  texture.Modulation = 0xFFFFFFFF;
  SDL_SetTextureColorMod(texture.Handle, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture.Handle, 255);
}

// Blending and modulation are set only when they change: a white, opaque
// copy of a picture without transparent pixels is then a plain copy.
void Prepare(DeviceTexture& texture, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool linear) {
  uint32_t modulation = (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
  if (modulation != texture.Modulation) {
    SDL_SetTextureColorMod(texture.Handle, r, g, b);
    SDL_SetTextureAlphaMod(texture.Handle, a);
    texture.Modulation = modulation;
  }
  SDL_BlendMode blend = (texture.Opaque && a == 255) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (blend != texture.Blend) {
    SDL_SetTextureBlendMode(texture.Handle, blend);
    texture.Blend = blend;
  }
  SDL_ScaleMode scale = linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (scale != texture.Scale) {
    SDL_SetTextureScaleMode(texture.Handle, scale);
    texture.Scale = scale;
  }
}

void SetDrawColor(PackedColor color) {
  uint8_t a = color >> 24;
  SDL_SetRenderDrawBlendMode(device.Renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(device.Renderer, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, a);
}

SDL_Color VertexColor(PackedColor color) {
  return {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color), uint8_t(color >> 24)};
}

void FlushFills() {
  if (device.PendingFills.empty()) return;
  SetDrawColor(device.PendingColor);
  SDL_RenderFillRects(device.Renderer, device.PendingFills.data(), int(device.PendingFills.size()));
  device.PendingFills.clear();
}

// Everything drawn before the next call has reached the renderer; the
// clear is skipped when that call covers the whole back buffer opaquely.
void Settle(bool coversPicture = false) {
  FlushFills();
  if (!device.ClearPending) return;
  device.ClearPending = false;
  if (coversPicture) return;
  SDL_SetRenderDrawColor(device.Renderer, 0, 0, 0, 0);
  SDL_RenderClear(device.Renderer);
}

bool Covers(const Rect& rect) {
  return rect.Left <= 0 && rect.Top <= 0 && rect.Right >= device.Width && rect.Bottom >= device.Height;
}

void OpenHeadless() {
  device.Offscreen = SDL_CreateRGBSurfaceWithFormat(0, device.Width, device.Height, 32, SDL_PIXELFORMAT_ARGB8888);
  device.Presented = SDL_CreateRGBSurfaceWithFormat(0, device.Width, device.Height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!device.Offscreen || !device.Presented) Fail(static_cast<int32_t>(0x8876017C), "Back buffer not created");
  device.Renderer = SDL_CreateSoftwareRenderer(device.Offscreen);
  if (!device.Renderer) Fail(kErrNotAvailable, "Software renderer not created");
}

// The page's canvas is the window's own surface; the page scales it.
void OpenPageCanvas() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail(kErrNotAvailable, "No video");
    device.StartedVideo = true;
  }
  device.Window = SDL_CreateWindow("Skyrattler DX", 0, 0, device.Width, device.Height, 0);
  if (!device.Window) Fail(kErrNotAvailable, "Window not created");
  OpenHeadless();
  device.Shown = SDL_CreateRGBSurfaceWithFormat(0, device.Width, device.Height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!device.Shown) Fail(static_cast<int32_t>(0x8876017C), "Canvas picture not created");
  SDL_SetSurfaceBlendMode(device.Shown, SDL_BLENDMODE_NONE);
}

// The ramp is applied to every level on the way, as the screen would; the
// copy onto the canvas converts to whatever layout the canvas keeps.
void ShowOnPage() {
  SDL_Surface* canvas = SDL_GetWindowSurface(device.Window);
  if (canvas && device.Shown) {
    for (int y = 0; y < device.Height; ++y) {
      const uint32_t* from =
          reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(device.Presented->pixels) + y * device.Presented->pitch);
      uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(device.Shown->pixels) + y * device.Shown->pitch);
      for (int x = 0; x < device.Width; ++x) {
        uint32_t p = from[x];
        to[x] = 0xFF000000u | (uint32_t(device.Levels[0][(p >> 16) & 0xFF]) << 16) |
                (uint32_t(device.Levels[1][(p >> 8) & 0xFF]) << 8) | device.Levels[2][p & 0xFF];
      }
    }
    SDL_BlitSurface(device.Shown, nullptr, canvas, nullptr);
    SDL_UpdateWindowSurface(device.Window);
  }
  WaitForNextPass();
}

void CreateBackBuffer() {
  device.BackBuffer = SDL_CreateTexture(device.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                        device.Width, device.Height);
  if (!device.BackBuffer) Fail(kErrNotAvailable, "Back buffer not created");
  // The picture replaces what is on the screen; its alpha means nothing there.
  SDL_SetTextureBlendMode(device.BackBuffer, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(device.BackBuffer, SDL_ScaleModeNearest);
  SDL_SetRenderTarget(device.Renderer, device.BackBuffer);
}

// The OpenGL renderer's name, asked once by a child process so that the
// game itself never loads the OpenGL driver it is not going to use. ""
// when there is no answer (no OpenGL, or no answer within two seconds).
// Runs before the game's own video system starts: the child then opens a
// display connection of its own.
std::string AskOpenGLRenderer() {
  int pipeEnds[2];
  if (SDL_WasInit(SDL_INIT_VIDEO) || pipe(pipeEnds) != 0) return "";
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string name;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
      SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
      using GetString = const unsigned char* (*)(unsigned);
      auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      const unsigned char* text = context && getString ? getString(0x1F01) : nullptr;  // GL_RENDERER
      if (text) name = reinterpret_cast<const char*>(text);
    }
    ssize_t written = write(pipeEnds[1], name.data(), name.size());
    _exit(written == ssize_t(name.size()) ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string answer;
  if (child > 0) {
    Uint64 deadline = SDL_GetTicks64() + 2000;
    char buffer[256];
    for (;;) {
      Uint64 now = SDL_GetTicks64();
      pollfd wait = {pipeEnds[0], POLLIN, 0};
      if (now >= deadline || poll(&wait, 1, int(deadline - now)) <= 0) {
        kill(child, SIGKILL);
        answer.clear();
        break;
      }
      ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      answer.append(buffer, size_t(got));
    }
    waitpid(child, nullptr, 0);
  }
  close(pipeEnds[0]);
  return answer;
}

void ToggleFullscreen();

void OpenWindow(const DisplayOptions& options) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail(kErrNotAvailable, "No video");
    device.StartedVideo = true;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Rect usable = {0, 0, 0, 0};
  SDL_GetDisplayUsableBounds(0, &usable);
  int scale = FitWindowScale(options.Scale, usable.w, usable.h, device.Width, device.Height);
  SDL_Rect area = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, device.Width * scale, device.Height * scale};
  // A window of a size of its own (the one the player left it at last time).
  if (options.WindowWidth > 0 && options.WindowHeight > 0 && options.Scale <= 0) {
    area.w = usable.w > 0 ? std::min(options.WindowWidth, usable.w) : options.WindowWidth;
    area.h = usable.h > 0 ? std::min(options.WindowHeight, usable.h) : options.WindowHeight;
  }
  device.WindowedWidth = area.w;
  device.WindowedHeight = area.h;
  SDL_Rect desktop;
  if (options.Windowed) {
    flags |= SDL_WINDOW_RESIZABLE;
  } else {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made over the whole desktop, so that it fills the screen even where no
    // window manager answers the full-screen request.
    if (SDL_GetDisplayBounds(0, &desktop) == 0) area = desktop;
  }
  device.Window = SDL_CreateWindow("Skyrattler DX", area.x, area.y, area.w, area.h, flags);
  if (!device.Window) Fail(kErrNotAvailable, "Window not created");
  if (!device.SoftwareWindow)
    device.Renderer = SDL_CreateRenderer(
        device.Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!device.Renderer)
    device.Renderer = SDL_CreateRenderer(device.Window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!device.Renderer) Fail(kErrNotAvailable, "Renderer not created");
  // Sixty presents a second, by the renderer's wait or by the clock.
  SDL_DisplayMode mode;
  StartPresentPacing(SDL_GetWindowDisplayMode(device.Window, &mode) == 0 ? mode.refresh_rate : 0);
  SetFullscreenToggleHandler(ToggleFullscreen);
  CreateBackBuffer();
}

// Alt+Enter: full screen on the desktop's own mode, or back to a window of
// the chosen size; the picture is fitted anew at every present.
void ToggleFullscreen() {
  if (!device.Window) return;
  if (SDL_GetWindowFlags(device.Window) & SDL_WINDOW_FULLSCREEN) {
    SDL_SetWindowFullscreen(device.Window, 0);
    SDL_SetWindowResizable(device.Window, SDL_TRUE);
    SDL_SetWindowSize(device.Window, device.WindowedWidth, device.WindowedHeight);
    SDL_SetWindowPosition(device.Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    SDL_GetWindowSize(device.Window, &device.WindowedWidth, &device.WindowedHeight);
    // Cover the desktop first, for want of a window manager that would.
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(device.Window)), &desktop) == 0) {
      SDL_SetWindowPosition(device.Window, desktop.x, desktop.y);
      SDL_SetWindowSize(device.Window, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(device.Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

void ApplyRenderState() {
  SDL_SetRenderDrawBlendMode(device.Renderer, SDL_BLENDMODE_BLEND);
  if (device.BackBuffer) SDL_SetRenderTarget(device.Renderer, device.BackBuffer);
}

}  // namespace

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

DisplayModeRec ReadDesktopMode(const DisplayOptions& options) {
  DisplayModeRec mode{640, 480, 0, int32_t(SDL_PIXELFORMAT_ARGB8888)};
  if (options.Headless) return mode;
  // Chosen once, before the video system starts (the question needs that).
  if (options.Renderer == RendererChoice::Software)
    device.SoftwareWindow = true;
  else if (options.Renderer == RendererChoice::Accelerated)
    device.SoftwareWindow = false;
  else if (!device.RendererAsked)
    device.SoftwareWindow = SoftwareRasteriser(AskOpenGLRenderer());
  device.RendererAsked = true;
  // The software renderer's picture goes to the window as it is, not
  // through an OpenGL texture of SDL's own.
  if (device.SoftwareWindow) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail(kErrNotAvailable, "No video");
    device.StartedVideo = true;
  }
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
    mode = {desktop.w, desktop.h, desktop.refresh_rate, int32_t(desktop.format)};
  return mode;
}

void OpenRenderDevice(const DisplayOptions& options, int32_t width, int32_t height) {
  CloseRenderDevice();
  device.Headless = options.Headless;
  device.IntegerScale = options.IntegerScale;
  device.Width = width;
  device.Height = height;
  device.OnPage = !device.Headless && ShowsPictureOnPage();
  if (device.Headless)
    OpenHeadless();
  else if (device.OnPage)
    OpenPageCanvas();
  else
    OpenWindow(options);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) device.Levels[c][i] = uint8_t(i);
  ApplyRenderState();
  device.Open = true;
}

namespace {

// A texture and the tinted versions made of it.
void Free(DeviceTexture* texture) {
  for (TintedCopy& tinted : texture->Tinted) Free(tinted.Texture);
  if (texture->Handle) SDL_DestroyTexture(texture->Handle);
  delete texture;
}

void ForgetMadePictures() {
  for (DeviceTexture* texture : device.Textures) {
    for (TintedCopy& tinted : texture->Tinted) Free(tinted.Texture);
    texture->Tinted.clear();
  }
  for (GradientPicture& gradient : device.Gradients) Free(gradient.Texture);
  device.Gradients.clear();
}

}  // namespace

void CloseRenderDevice() {
  for (DeviceTexture* texture : device.Textures) Free(texture);
  device.Textures.clear();
  for (GradientPicture& gradient : device.Gradients) Free(gradient.Texture);
  device.Gradients.clear();
  device.PendingFills.clear();
  device.ClearPending = false;
  if (device.BackBuffer) SDL_DestroyTexture(device.BackBuffer);
  if (device.Darkened) SDL_DestroyTexture(device.Darkened);
  device.Darkened = nullptr;
  if (device.Renderer) SDL_DestroyRenderer(device.Renderer);
  if (device.Window) SDL_DestroyWindow(device.Window);
  if (device.Offscreen) SDL_FreeSurface(device.Offscreen);
  if (device.Presented) SDL_FreeSurface(device.Presented);
  if (device.Shown) SDL_FreeSurface(device.Shown);
  device.BackBuffer = nullptr;
  device.Renderer = nullptr;
  device.Window = nullptr;
  device.Offscreen = device.Presented = device.Shown = nullptr;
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
    Upload(*texture);
  } catch (...) {
    delete texture;
    throw;
  }
  device.Textures.push_back(texture);
  return texture;
}

void DestroyDeviceTexture(void* handle) {
  auto* texture = static_cast<DeviceTexture*>(handle);
  auto found = std::find(device.Textures.begin(), device.Textures.end(), texture);
  if (found == device.Textures.end()) return;
  device.Textures.erase(found);
  Free(texture);
}

void RestoreRenderDevice() {
  if (!device.Open) return;
  device.PendingFills.clear();
  device.ClearPending = false;
  ForgetMadePictures();  // made again when next drawn
  if (!device.Headless && !device.OnPage) {
    SDL_SetRenderTarget(device.Renderer, nullptr);
    if (device.BackBuffer) SDL_DestroyTexture(device.BackBuffer);
    if (device.Darkened) SDL_DestroyTexture(device.Darkened);
    device.BackBuffer = device.Darkened = nullptr;
    CreateBackBuffer();
  }
  // After a device reset the old textures may be gone with it: make them anew.
  for (DeviceTexture* texture : device.Textures) {
    if (texture->Handle) SDL_DestroyTexture(texture->Handle);
    texture->Handle = nullptr;
    Upload(*texture);
  }
  ApplyRenderState();
}

void SetDeviceTrace(std::vector<DeviceCall>* trace) { device.Trace = trace; }

void DeviceClear() {
  if (!device.Open) return;
  if (device.Trace) device.Trace->push_back({});
  FlushFills();
  device.ClearPending = true;
}

namespace {

DeviceTexture* TintedVersion(DeviceTexture& texture, uint8_t r, uint8_t g, uint8_t b) {
  uint32_t tint = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  for (TintedCopy& tinted : texture.Tinted)
    if (tinted.Tint == tint) return tinted.Texture;
  if (texture.Tinted.size() >= kTintsKept) return nullptr;  // a tint that keeps changing
  auto* made = new DeviceTexture;
  made->Image = texture.Image;
  // The renderer's own modulation: each level times the tint's, over 255.
  for (uint32_t& pixel : made->Image.Pixels)
    pixel = (pixel & 0xFF000000) | (((pixel >> 16) & 0xFF) * r / 255) << 16 | (((pixel >> 8) & 0xFF) * g / 255) << 8 |
            ((pixel & 0xFF) * b / 255);
  made->Opaque = texture.Opaque;
  made->Keyed = true;
  Upload(*made);
  // A reset forgets it and it is made again from the picture it tints.
  made->Image.Pixels = {};
  texture.Tinted.push_back({tint, made});
  return made;
}

void DrawQuad(DeviceTexture& texture, const DeviceQuad& quad, uint8_t r, uint8_t g, uint8_t b) {
  Prepare(texture, r, g, b, quad.Alpha, quad.LinearFilter);
  SDL_Rect src = {quad.Src.Left, quad.Src.Top, quad.Src.Right - quad.Src.Left, quad.Src.Bottom - quad.Src.Top};
  if (quad.AngleDegrees == 0.0) {
    SDL_Rect whole = {int(quad.DestX), int(quad.DestY), int(quad.DestW), int(quad.DestH)};
    if (whole.x == quad.DestX && whole.y == quad.DestY && whole.w == quad.DestW && whole.h == quad.DestH) {
      Settle(texture.Opaque && quad.Alpha == 255 && Covers({whole.x, whole.y, whole.x + whole.w, whole.y + whole.h}));
      SDL_RenderCopy(device.Renderer, texture.Handle, &src, &whole);
      return;
    }
  }
  Settle();
  SDL_FRect dest = {quad.DestX, quad.DestY, quad.DestW, quad.DestH};
  SDL_FPoint centre = {quad.CentreX, quad.CentreY};
  SDL_RenderCopyExF(device.Renderer, texture.Handle, &src, &dest, quad.AngleDegrees, &centre, SDL_FLIP_NONE);
}

}  // namespace

void DeviceDrawQuad(void* handle, const DeviceQuad& quad) {
  auto* texture = static_cast<DeviceTexture*>(handle);
  if (!device.Open || !texture || !texture->Handle) return;
  if (device.Trace) {
    DeviceCall call;
    call.What = DeviceCall::Quad;
    call.Pixels = &texture->Image;
    call.QuadArgs = quad;
    device.Trace->push_back(call);
  }
  // Wholly past an edge: the renderer would clip it all away anyway.
  if (quad.AngleDegrees == 0.0 && (quad.DestX >= device.Width || quad.DestY >= device.Height ||
                                   quad.DestX + quad.DestW <= 0 || quad.DestY + quad.DestH <= 0))
    return;
  bool tinted = (quad.Red & quad.Green & quad.Blue) != 255;
  if (tinted && texture->Keyed && !quad.LinearFilter)
    if (DeviceTexture* version = TintedVersion(*texture, quad.Red, quad.Green, quad.Blue)) {
      DrawQuad(*version, quad, 255, 255, 255);
      return;
    }
  DrawQuad(*texture, quad, quad.Red, quad.Green, quad.Blue);
}

void DeviceDrawCopies(void* handle, const DeviceCopy* copies, int32_t count, PackedColor color, const Rect& clip) {
  auto* texture = static_cast<DeviceTexture*>(handle);
  if (!device.Open || !texture || !texture->Handle || count <= 0) return;
  if (device.Trace) {
    DeviceCall call;
    call.What = DeviceCall::Copies;
    call.Pixels = &texture->Image;
    call.CopyArgs.assign(copies, copies + count);
    call.Area = clip;
    call.Color = color;
    device.Trace->push_back(call);
  }
  Settle();
  Prepare(*texture, uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color), uint8_t(color >> 24), false);
  for (int32_t i = 0; i < count; ++i) {
    const DeviceCopy& copy = copies[i];
    int32_t w = copy.Src.Right - copy.Src.Left, h = copy.Src.Bottom - copy.Src.Top;
    int32_t left = std::max(copy.X, clip.Left), top = std::max(copy.Y, clip.Top);
    int32_t right = std::min(copy.X + w, clip.Right), bottom = std::min(copy.Y + h, clip.Bottom);
    if (right <= left || bottom <= top) continue;
    SDL_Rect src = {copy.Src.Left + left - copy.X, copy.Src.Top + top - copy.Y, right - left, bottom - top};
    SDL_Rect dest = {left, top, right - left, bottom - top};
    SDL_RenderCopy(device.Renderer, texture->Handle, &src, &dest);
  }
}

// An opaque fill is cut where its rows meet 64-byte boundaries: the
// software renderer streams whole aligned runs past the cache, and a run
// that shares a cache line with plainly written pixels stalls it, three
// times slower than the same fill cut like this.
void DeviceFillRect(const Rect& rect, PackedColor color) {
  if (!device.Open) return;
  if (device.Trace) {
    DeviceCall call;
    call.What = DeviceCall::Fill;
    call.Area = rect;
    call.Color = color;
    device.Trace->push_back(call);
  }
  if (device.ClearPending) Settle((color >> 24) == 255 && Covers(rect));
  if (!device.PendingFills.empty() && color != device.PendingColor) FlushFills();
  device.PendingColor = color;
  int32_t alignedLeft = (rect.Left + 15) & ~15, alignedRight = rect.Right & ~15;
  bool cut = (color >> 24) == 255 && rect.Left >= 0 && alignedRight - alignedLeft >= 16 &&
             (alignedLeft != rect.Left || alignedRight != rect.Right);
  int32_t height = rect.Bottom - rect.Top;
  if (!cut) {
    device.PendingFills.push_back({rect.Left, rect.Top, rect.Right - rect.Left, height});
    return;
  }
  if (alignedLeft > rect.Left) device.PendingFills.push_back({rect.Left, rect.Top, alignedLeft - rect.Left, height});
  device.PendingFills.push_back({alignedLeft, rect.Top, alignedRight - alignedLeft, height});
  if (rect.Right > alignedRight) device.PendingFills.push_back({alignedRight, rect.Top, rect.Right - alignedRight, height});
}

bool DeviceDrawGradient(const Rect& rect, PackedColor top, PackedColor bottom) {
  if (!device.Open || (top >> 24) != 255 || (bottom >> 24) != 255 || rect.Left < 0 || rect.Top < 0) return false;
  int32_t width = std::min<int32_t>(rect.Right, device.Width) - rect.Left;
  int32_t height = std::min<int32_t>(rect.Bottom, device.Height) - rect.Top;
  if (width <= 0 || height <= 0) return true;
  GradientPicture* found = nullptr;
  for (GradientPicture& gradient : device.Gradients)
    if (gradient.Top == top && gradient.Bottom == bottom && gradient.Area.Left == rect.Left &&
        gradient.Area.Top == rect.Top && gradient.Area.Right == rect.Right && gradient.Area.Bottom == rect.Bottom)
      found = &gradient;
  if (!found) {
    if (device.Gradients.size() >= kGradientsKept) return false;
    auto* made = new DeviceTexture;
    made->Image.Width = width;
    made->Image.Height = height;
    made->Image.Pixels.resize(size_t(width) * height);
    for (int32_t y = 0; y < height; ++y)
      std::fill_n(&made->Image.Pixels[size_t(y) * width], width, GradientRowColor(rect, top, bottom, rect.Top + y));
    made->Opaque = made->Keyed = true;
    Upload(*made);
    made->Image.Pixels = {};  // made again from the colours after a reset
    device.Gradients.push_back({rect, top, bottom, made});
    found = &device.Gradients.back();
  }
  if (device.Trace) {
    DeviceCall call;
    call.What = DeviceCall::Gradient;
    call.Area = rect;
    call.Corners[0] = top;
    call.Corners[1] = bottom;
    device.Trace->push_back(call);
  }
  DeviceQuad quad = {{0, 0, width, height}, float(rect.Left), float(rect.Top), float(width), float(height), 0, 0, 0.0,
                     255, 255, 255, 255, false};
  DrawQuad(*found->Texture, quad, 255, 255, 255);
  return true;
}

void DeviceFillShaded(const Rect& rect, const PackedColor corners[4]) {
  if (!device.Open) return;
  if (device.Trace) {
    DeviceCall call;
    call.What = DeviceCall::Shaded;
    call.Area = rect;
    std::copy(corners, corners + 4, call.Corners);
    device.Trace->push_back(call);
  }
  Settle();
  float l = float(rect.Left), t = float(rect.Top), r = float(rect.Right), b = float(rect.Bottom);
  SDL_Vertex vertices[4] = {{{l, t}, VertexColor(corners[0]), {0, 0}},
                            {{r, t}, VertexColor(corners[1]), {0, 0}},
                            {{l, b}, VertexColor(corners[2]), {0, 0}},
                            {{r, b}, VertexColor(corners[3]), {0, 0}}};
  const int indices[6] = {0, 1, 2, 1, 2, 3};
  SDL_SetRenderDrawBlendMode(device.Renderer, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(device.Renderer, nullptr, vertices, 4, indices, 6);
}

namespace {

// The picture goes to the window darkened by the ramp's top level. Scaled
// up, the darkening is done first at the picture's own size (a per-pixel
// multiplication of 640 x 480 instead of the whole screen), and only the
// bars beside the picture are blacked, not the whole window.
void ShowInWindow(uint8_t red, uint8_t green, uint8_t blue) {
  SDL_SetRenderTarget(device.Renderer, nullptr);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(device.Renderer, &outW, &outH);
  Rect fit = FitPicture(outW, outH, device.Width, device.Height, device.IntegerScale);
  SDL_Rect dest = {fit.Left, fit.Top, fit.Right - fit.Left, fit.Bottom - fit.Top};
  SDL_Texture* shown = device.BackBuffer;
  bool scaled = dest.w != device.Width || dest.h != device.Height;
  if ((red & green & blue) != 255 && scaled) {
    if (!device.Darkened) {
      device.Darkened = SDL_CreateTexture(device.Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          device.Width, device.Height);
      if (device.Darkened) {
        SDL_SetTextureBlendMode(device.Darkened, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(device.Darkened, SDL_ScaleModeNearest);
      }
    }
    if (device.Darkened && SDL_SetRenderTarget(device.Renderer, device.Darkened) == 0) {
      SDL_SetTextureColorMod(device.BackBuffer, red, green, blue);
      SDL_RenderCopy(device.Renderer, device.BackBuffer, nullptr, nullptr);
      SDL_SetRenderTarget(device.Renderer, nullptr);
      shown = device.Darkened;
      red = green = blue = 255;
    }
  }
  SDL_SetTextureColorMod(device.BackBuffer, red, green, blue);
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

}  // namespace

void DevicePresent(const uint8_t redLevels[256], const uint8_t greenLevels[256], const uint8_t blueLevels[256]) {
  if (!device.Open) return;
  std::memcpy(device.Levels[0], redLevels, 256);
  std::memcpy(device.Levels[1], greenLevels, 256);
  std::memcpy(device.Levels[2], blueLevels, 256);
  Settle();
  if (device.Headless || device.OnPage) {
    // The ramp is applied only when a picture is saved or shown; the
    // offscreen copy keeps the levels as drawn.
    SDL_RenderFlush(device.Renderer);
    std::memcpy(device.Presented->pixels, device.Offscreen->pixels, size_t(device.Offscreen->pitch) * device.Height);
    device.HasPresented = true;
    if (device.OnPage)
      ShowOnPage();
    else
      WaitForNextPass();
    return;
  }
  ShowInWindow(redLevels[255], greenLevels[255], blueLevels[255]);
  PaceNextPresent();
  SDL_RenderPresent(device.Renderer);
  SDL_SetRenderTarget(device.Renderer, device.BackBuffer);
  device.HasPresented = true;
}

bool DeviceReadBackBuffer(ImagePixels& picture) {
  if (!device.Open) return false;
  picture.Width = device.Width;
  picture.Height = device.Height;
  picture.Pixels.assign(size_t(device.Width) * device.Height, 0);
  Settle();
  SDL_RenderFlush(device.Renderer);
  return SDL_RenderReadPixels(device.Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.Pixels.data(),
                              device.Width * 4) == 0;
}

bool DeviceSavePresented(const std::string& path) {
  if (!device.Open || !device.HasPresented) return false;
  ImagePixels shown;
  if (device.Headless || device.OnPage) {
    shown.Width = device.Width;
    shown.Height = device.Height;
    shown.Pixels.resize(size_t(device.Width) * device.Height);
    for (int y = 0; y < device.Height; ++y)
      std::memcpy(&shown.Pixels[size_t(y) * device.Width],
                  static_cast<uint8_t*>(device.Presented->pixels) + size_t(y) * device.Presented->pitch,
                  size_t(device.Width) * 4);
  } else if (!DeviceReadBackBuffer(shown)) {
    return false;
  }
  return SavePicturePng(shown, device.Levels, path);
}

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
