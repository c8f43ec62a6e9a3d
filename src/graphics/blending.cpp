// Fills and blending over pixel rows, bit for bit as the software renderer
// does them. A fill's levels all go through the same steps, four pixels at
// a time; a copy's pixels each blend by their own alpha, so their four
// levels are spread into the four 16-bit lanes of one 64-bit word: one
// multiplication and one division by 255 done as shifts, instead of four of
// each. Keyed pictures are copied as their opaque runs.
#include "graphics/blending.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;
constexpr uint64_t kOnes = 0x0001000100010001ull;

// Blue, red, green and alpha, each in a lane of its own (bits 0, 16, 32, 48).
uint64_t Spread(uint32_t pixel) { return (uint64_t(pixel & 0xFF00FF00u) << 24) | (pixel & 0x00FF00FFu); }
uint32_t Gather(uint64_t lanes) { return uint32_t(lanes & 0x00FF00FFu) | uint32_t((lanes >> 24) & 0xFF00FF00u); }

// Each lane (at most 255 x 255) divided by 255 and rounded down: for every
// such x, x / 255 == (x + 1 + x / 256) / 256, and no lane carries into the next.
uint64_t DivideBy255(uint64_t lanes) { return ((lanes + kOnes + ((lanes >> 8) & kLanes)) >> 8) & kLanes; }

// The pixel's levels x keep / 255, plus levels already in lanes (their sum
// stays within 255 when they are a colour premultiplied by 255 - keep).
uint32_t Over(uint32_t pixel, uint32_t keep, uint64_t added) { return Gather(DivideBy255(Spread(pixel) * keep) + added); }

// Four pixels as eight 16-bit words of two levels each, worked on by the
// compilers' vector extension: one instruction does all eight words, on
// every system, and no level has to be narrowed back to a byte (which the
// page's vector instructions do slowly).
typedef uint16_t Words __attribute__((vector_size(16)));

// Each level times keep over 255, rounded down as DivideBy255 does, plus the
// level added (their sum stays within 255, so no level carries into the next).
Words KeepAndAdd(Words pixels, uint16_t keep, Words added) {
  Words even = (pixels & 0xFF) * keep, odd = (pixels >> 8) * keep;
  even = (even + 1 + (even >> 8)) >> 8;
  odd = (odd + 1 + (odd >> 8)) >> 8;
  return (even | odd << 8) + added;
}

uint32_t* RowOf(const PixelPlane& plane, int32_t y) { return plane.Pixels + size_t(y) * size_t(plane.Pitch); }

uint32_t Times(uint32_t level, uint32_t by) { return level * by / 255; }

}  // namespace

void CopyArea(const PixelPlane& from, int32_t fromLeft, int32_t fromTop, const PixelPlane& to, const Rect& area) {
  size_t bytes = size_t(area.Right - area.Left) * 4;
  for (int32_t y = area.Top; y < area.Bottom; ++y)
    std::memcpy(RowOf(to, y) + area.Left, RowOf(from, fromTop + y - area.Top) + fromLeft, bytes);
}

void FillArea(const PixelPlane& to, const Rect& area, uint32_t pixel) {
  for (int32_t y = area.Top; y < area.Bottom; ++y) std::fill(RowOf(to, y) + area.Left, RowOf(to, y) + area.Right, pixel);
}

void BlendFill(const PixelPlane& to, const Rect& area, PackedColor color) {
  uint32_t a = color >> 24;
  // The renderer premultiplies the colour by its alpha once, then blends.
  uint32_t pixel = a << 24 | Times((color >> 16) & 0xFF, a) << 16 | Times((color >> 8) & 0xFF, a) << 8 |
                   Times(color & 0xFF, a);
  const uint32_t four[4] = {pixel, pixel, pixel, pixel};
  Words added;
  std::memcpy(&added, four, sizeof added);
  uint16_t keep = uint16_t(255 - a);
  int32_t width = area.Right - area.Left;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    uint32_t* row = RowOf(to, y) + area.Left;
    int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
      Words pixels;
      std::memcpy(&pixels, row + x, sizeof pixels);
      pixels = KeepAndAdd(pixels, keep, added);
      std::memcpy(row + x, &pixels, sizeof pixels);
    }
    if (x == width) continue;
    // The last pixels of the row, fewer than four, go the same way.
    Words rest = {};
    size_t bytes = size_t(width - x) * 4;
    std::memcpy(&rest, row + x, bytes);
    rest = KeepAndAdd(rest, keep, added);
    std::memcpy(row + x, &rest, bytes);
  }
}

void BlendModulated(const PixelPlane& from, int32_t fromLeft, int32_t fromTop, const PixelPlane& to,
                    const Rect& area, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  int32_t width = area.Right - area.Left;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    const uint32_t* source = RowOf(from, fromTop + y - area.Top) + fromLeft;
    uint32_t* row = RowOf(to, y) + area.Left;
    for (int32_t x = 0; x < width; ++x) {
      uint32_t s = source[x];
      uint32_t a = Times(s >> 24, alpha);
      if (a == 0) continue;  // adds nothing and keeps every level: the pixel stays
      uint32_t r = Times((s >> 16) & 0xFF, red), g = Times((s >> 8) & 0xFF, green), b = Times(s & 0xFF, blue);
      if (a == 255) {
        row[x] = 0xFF000000u | r << 16 | g << 8 | b;
        continue;
      }
      uint32_t premultiplied = a << 24 | Times(r, a) << 16 | Times(g, a) << 8 | Times(b, a);
      row[x] = Over(row[x], 255 - a, Spread(premultiplied));
    }
  }
}

OpaqueRuns FindOpaqueRuns(const PixelPlane& picture) {
  OpaqueRuns runs;
  runs.RowStart.reserve(size_t(picture.Height) + 1);
  for (int32_t y = 0; y < picture.Height; ++y) {
    runs.RowStart.push_back(int32_t(runs.Edges.size()));
    const uint32_t* row = RowOf(picture, y);
    for (int32_t x = 0; x < picture.Width;) {
      if ((row[x] >> 24) != 255) {
        ++x;
        continue;
      }
      int32_t start = x;
      while (x < picture.Width && (row[x] >> 24) == 255) ++x;
      runs.Edges.insert(runs.Edges.end(), {start, x});
    }
  }
  runs.RowStart.push_back(int32_t(runs.Edges.size()));
  return runs;
}

void CopyOpaqueRuns(const PixelPlane& from, const OpaqueRuns& runs, int32_t fromLeft, int32_t fromTop,
                    const PixelPlane& to, const Rect& area) {
  int32_t fromRight = fromLeft + area.Right - area.Left;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    int32_t fromY = fromTop + y - area.Top;
    const uint32_t* source = RowOf(from, fromY);
    uint32_t* row = RowOf(to, y) + area.Left;
    for (int32_t at = runs.RowStart[size_t(fromY)]; at < runs.RowStart[size_t(fromY) + 1]; at += 2) {
      int32_t left = std::max(runs.Edges[size_t(at)], fromLeft);
      int32_t right = std::min(runs.Edges[size_t(at) + 1], fromRight);
      if (left < right) std::memcpy(row + (left - fromLeft), source + left, size_t(right - left) * 4);
    }
  }
}
