// The screen in a web page: the harness's offscreen picture, put on the
// page's canvas at every present. The page scales the canvas.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/device_state.h"
#include "graphics/shown_picture.h"
#include "platform/browser.h"
#include "platform/events.h"

namespace {

// Puts the areas (left, top, width, height each) of the picture, held in
// the canvas's own layout (bytes red, green, blue, alpha), on the canvas.
// One image over the picture's memory serves every present, made again only
// when that memory moved, and each area is a copy of just its pixels.
EM_JS(void, PutCanvasAreas, (const void* pixels, int width, int height, const int* areas, int count), {
  var canvas = Module['canvas'];
  var put = Module['skyrattlerPut'];
  if (!put || put.canvas !== canvas || put.memory !== HEAPU8.buffer || put.pixels !== pixels) {
    put = Module['skyrattlerPut'] = {
      canvas: canvas, memory: HEAPU8.buffer, pixels: pixels,
      context: canvas.getContext('2d', {alpha: false}),
      image: new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height)
    };
  }
  for (var i = 0, at = areas >> 2; i < count; i++, at += 4)
    put.context.putImageData(put.image, 0, 0, HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
});

// The source picture last shown (before the ramp), the ramp it was shown
// through, and what the canvas holds: a present shades and puts only the
// rows that differ, and an unchanged frame puts nothing. The areas put are
// kept between presents only to spare their allocation.
std::vector<uint32_t> lastSource;
CanvasShade shade;
std::vector<uint32_t> shown;
std::vector<int32_t> areas;
bool showsPicture = false;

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
  bool changed = !showsPicture || std::memcmp(shade.Levels, device.Levels, sizeof shade.Levels) != 0;
  if (!changed) return false;
  MakeCanvasShade(device.Levels, shade);
  return true;
}

// Pixels are compared and shaded in pieces of a row this wide: while the
// ground scrolls most rows change somewhere, but few change everywhere.
constexpr int32_t kPiece = 16;

// The columns a present changed in some rows: left to right, empty while
// left >= right.
struct Columns {
  int32_t Left, Right;
};

// Shades the pieces of row y that differ from what was last shown there
// into the canvas's layout, and keeps them as shown; the columns they span.
Columns ShadeRow(int32_t y, bool all) {
  const int32_t width = device.Width;
  const uint32_t* from = DrawnPictureRow(y);
  uint32_t* last = &lastSource[size_t(y) * width];
  uint32_t* to = &shown[size_t(y) * width];
  Columns changed = {width, 0};
  for (int32_t start = 0; start < width; start += kPiece) {
    int32_t count = std::min(width - start, kPiece);
    if (!all && SamePixels(from + start, last + start, count)) continue;
    std::memcpy(last + start, from + start, size_t(count) * 4);
    ShadeForCanvas(from + start, to + start, count, shade);
    changed = {std::min(changed.Left, start), start + count};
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

// Rows a few apart go on the canvas in one area: putting an unchanged row
// again costs less than another area.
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
  areas.clear();
  int32_t top = -1, bottom = -1;
  Columns band = {0, 0};
  auto putBand = [&] { areas.insert(areas.end(), {band.Left, top, band.Right - band.Left, bottom - top}); };
  for (int32_t y = 0; y < device.Height; ++y) {
    Columns row = ShadeRow(y, all);
    if (row.Left >= row.Right) continue;
    if (top >= 0 && y - bottom >= kJoinedGap) {
      putBand();
      top = -1;
    }
    if (top < 0) {
      top = y;
      band = row;
    }
    band = {std::min(band.Left, row.Left), std::max(band.Right, row.Right)};
    bottom = y + 1;
  }
  if (top >= 0) putBand();
  if (!areas.empty()) PutCanvasAreas(shown.data(), device.Width, device.Height, areas.data(), int(areas.size() / 4));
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
