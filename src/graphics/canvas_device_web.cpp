// The screen in a web page: the harness's offscreen picture, put on the
// page's canvas at every present. The page scales the canvas.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/device_state.h"
#include "platform/browser.h"
#include "platform/events.h"

namespace {

// The canvas's own layout (bytes red, green, blue, alpha) of rows
// top..bottom of the picture, put on the canvas as they are: no copy
// through a window surface and no conversion by the browser's glue.
EM_JS(void, PutCanvasRows, (const void* pixels, int width, int top, int bottom), {
  var canvas = Module['canvas'];
  var context = Module['skyrattlerCanvas'];
  if (!context || context.canvas !== canvas) context = Module['skyrattlerCanvas'] = canvas.getContext('2d', {alpha: false});
  var rows = new Uint8ClampedArray(HEAPU8.buffer, pixels + top * width * 4, (bottom - top) * width * 4);
  context.putImageData(new ImageData(rows, width, bottom - top), 0, top);
});

// The source picture last shown (before the ramp), the ramp it was shown
// through, and what the canvas holds: a present shades and puts only the
// rows that differ, and an unchanged frame puts nothing.
std::vector<uint32_t> lastSource;
std::vector<uint32_t> shown;
uint8_t lastLevels[3][256];
bool showsPicture = false;
// Each channel's level already in its place in the canvas's layout, so a
// pixel costs three lookups and two ors.
uint32_t redPart[256], greenPart[256], bluePart[256];

void OpenCanvas(const DisplayOptions&) {
  StartVideoSystem();
  device.Window = SDL_CreateWindow("Skyrattler DX", 0, 0, device.Width, device.Height, 0);
  if (!device.Window) FailDevice(kErrNotAvailable, "Window not created");
  OpenOffscreenPicture();
  // The page scales the canvas by its style alone: the pointer comes in the
  // canvas's own pixels, which are the picture's.
  SetPointerPictureArea(0, 0, device.Width, device.Height, device.Width, device.Height);
  lastSource.assign(size_t(device.Width) * device.Height, 0);
  shown.assign(size_t(device.Width) * device.Height, 0);
  showsPicture = false;
}

void CloseCanvas() {
  if (device.Renderer) SDL_DestroyRenderer(device.Renderer);
  if (device.Window) SDL_DestroyWindow(device.Window);
  device.Renderer = nullptr;
  device.Window = nullptr;
  CloseOffscreenPicture();
  lastSource.clear();
  shown.clear();
  showsPicture = false;
}

void RestoreCanvas() {}

// A changed ramp (a fade) changes every row, whatever the picture did.
bool TakeRamp() {
  bool changed = !showsPicture || std::memcmp(lastLevels, device.Levels, sizeof lastLevels) != 0;
  if (!changed) return false;
  std::memcpy(lastLevels, device.Levels, sizeof lastLevels);
  for (int level = 0; level < 256; ++level) {
    redPart[level] = device.Levels[0][level];
    greenPart[level] = uint32_t(device.Levels[1][level]) << 8;
    bluePart[level] = 0xFF000000u | uint32_t(device.Levels[2][level]) << 16;
  }
  return true;
}

// Pixels are compared and shaded in pieces of a row this wide: while the
// ground scrolls most rows change somewhere, but few change everywhere.
constexpr int32_t kPiece = 16;

bool SamePiece(const uint32_t* a, const uint32_t* b, int32_t count) {
  // Two pixels at a time: the page's processor compares 64 bits as fast as 32.
  int32_t x = 0;
  for (; x + 1 < count; x += 2) {
    uint64_t pa, pb;
    std::memcpy(&pa, a + x, 8);
    std::memcpy(&pb, b + x, 8);
    if (pa != pb) return false;
  }
  return x == count || a[x] == b[x];
}

// Shades the pieces of row y that differ from what was last shown there
// into the canvas's layout, and keeps them as shown; false when none do.
bool ShadeRow(int32_t y, bool all) {
  const int32_t width = device.Width;
  const uint32_t* from = DrawnPictureRow(y);
  uint32_t* last = &lastSource[size_t(y) * width];
  uint32_t* to = &shown[size_t(y) * width];
  bool changed = false;
  for (int32_t start = 0; start < width; start += kPiece) {
    int32_t end = std::min(width, start + kPiece);
    if (!all && SamePiece(from + start, last + start, end - start)) continue;
    changed = true;
    for (int32_t x = start; x < end; ++x) {
      uint32_t p = from[x];
      last[x] = p;
      to[x] = redPart[(p >> 16) & 0xFF] | greenPart[(p >> 8) & 0xFF] | bluePart[p & 0xFF];
    }
  }
  return changed;
}

// The picture last shown, before the ramp.
bool ReadShownPicture(ImagePixels& picture) {
  if (!showsPicture) return false;
  picture.Width = device.Width;
  picture.Height = device.Height;
  picture.Pixels = lastSource;
  return true;
}

// Rows a few apart go on the canvas in one piece: putting an unchanged row
// again costs less than another call into the page.
constexpr int32_t kJoinedGap = 8;

void PresentOnCanvas() {
  SDL_RenderFlush(device.Renderer);
  bool all = TakeRamp();
  // A back buffer left as the last present found it is what the canvas
  // shows already: not a row needs comparing (the menu's held frames).
  if (!all && device.PictureUnchanged) {
    WaitForNextPass();
    return;
  }
  int32_t top = -1, bottom = -1;
  for (int32_t y = 0; y < device.Height; ++y) {
    if (!ShadeRow(y, all)) continue;
    if (top >= 0 && y - bottom >= kJoinedGap) {
      PutCanvasRows(shown.data(), device.Width, top, bottom);
      top = -1;
    }
    if (top < 0) top = y;
    bottom = y + 1;
  }
  if (top >= 0) PutCanvasRows(shown.data(), device.Width, top, bottom);
  showsPicture = true;
  WaitForNextPass();
}

const RenderTarget canvasTarget = {OpenCanvas, CloseCanvas, RestoreCanvas, PresentOnCanvas, ReadShownPicture};

}  // namespace

const RenderTarget& ScreenTarget() { return canvasTarget; }

// The page fits the canvas to the browser's window itself.
void DeviceSetFullscreen(bool) {}
void DeviceSetWindowSize(int32_t, int32_t) {}
void DeviceSetIntegerScale(bool) {}
bool DeviceHasAdjustableWindow() { return false; }
int32_t DeviceLargestWindowScale() { return 1; }
