// How the window's picture follows the back buffer cheaply: only the tiles
// whose pixels changed since the last present are shaded through the
// ramp's tables at the picture's own size and copied to the window by
// whole pixels. Plain arithmetic over pixel rows, so each rule can be
// checked alone.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/screen.h"

constexpr int32_t kTileSize = 16;

// The ramp as the window shows it: each channel's level i becomes
// i * top / 255 for that channel's top level, the very levels the
// renderer's colour modulation gave.
void MakeShadeTables(uint8_t red, uint8_t green, uint8_t blue, uint8_t tables[3][256]);

// One axis of a nearest-pixel stretch of `source` pixels over `shown`:
// the source pixel each shown pixel repeats (the renderer's own stepping),
// and where the run of each source pixel begins (source + 1 entries, the
// last one `shown`).
struct AxisMap {
  std::vector<int32_t> SourceOf;
  std::vector<int32_t> FirstShown;
};
AxisMap MapAxis(int32_t source, int32_t shown);

// Pixels row after row, Pitch pixels apart.
struct PixelPlane {
  uint32_t* Pixels = nullptr;
  int32_t Pitch = 0;
  int32_t Width = 0, Height = 0;
};

// Whether count pixels equal count others. All of them are told apart at
// once: the compiler compares several in one step.
bool SamePixels(const uint32_t* a, const uint32_t* b, int32_t count);

// Compares the drawn picture with the kept one tile by tile; every tile
// that differs is copied into the kept picture and marked in changed (one
// entry per tile, a row of tiles after another). With everything set, every
// tile is taken and marked. Returns how many tiles changed.
int32_t TakeChangedTiles(const PixelPlane& drawn, const PixelPlane& kept, std::vector<uint8_t>& changed,
                         bool everything);

// The changed tiles as areas of a width x height picture: each run of
// changed tiles along a row of tiles, made taller instead while the run
// below spans the same columns, so that few areas cover them all.
std::vector<Rect> ChangedAreas(const std::vector<uint8_t>& changed, int32_t width, int32_t height);

// How shaded pixels lie: as the window's 32-bit pixels (blue in the lowest
// byte), or as a web page's canvas takes them (bytes red, green, blue,
// alpha).
enum class ShadedLayout { Window, Canvas };

// A channel's ramp as one line: level i becomes (i * Times + Plus) >> 16.
// The game's brightness ramps all have one; FitLevelLine finds it, or says
// there is none, by trying it on all 256 levels.
struct LevelLine {
  uint32_t Times = 65536, Plus = 0;
};
bool FitLevelLine(const uint8_t levels[256], LevelLine& line);

// Pixels of the picture shaded through the ramp into a canvas's layout: by
// the three lines where the channels have them (the compiler then shades
// several pixels in one step), else through the levels themselves.
struct CanvasShade {
  bool OnLines = false;
  LevelLine Lines[3];
  uint8_t Levels[3][256];
};
void MakeCanvasShade(const uint8_t levels[3][256], CanvasShade& shade);
void ShadeForCanvas(const uint32_t* from, uint32_t* to, int32_t count, const CanvasShade& shade);

// The area of the picture passed through the tables (alpha made opaque).
void ShadeArea(const PixelPlane& from, const PixelPlane& to, const Rect& area, const uint8_t tables[3][256],
               ShadedLayout layout = ShadedLayout::Window);

// The area of the shaded picture copied onto the window's pixels, stretched
// by the two maps with its top-left corner at (left, top) of the window;
// returns the part of the window it covered.
Rect StretchArea(const PixelPlane& shaded, const AxisMap& xs, const AxisMap& ys, const PixelPlane& window,
                 int32_t left, int32_t top, const Rect& area);

// The parts of an out x out window left black beside the picture at fit.
std::vector<Rect> BarsBeside(const Rect& fit, int32_t outWidth, int32_t outHeight);
