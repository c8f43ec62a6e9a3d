// The window picture's arithmetic: changed tiles, the ramp's tables and the
// nearest-pixel stretch, over plain pixel rows.
#include "graphics/shown_picture.h"

#include <algorithm>
#include <cstring>

// Brings a window's pixels up to date from a drawn picture, doing work only where the two differ.
// TakeChangedTiles refreshes the kept copy and marks the tiles, ShadeArea passes an area through
// the three tables, and StretchArea then repeats the shaded pixels into the window by the maps
// MapAxis made, one per axis. An area must be shaded before it is stretched. Nothing is stored
// here and the planes are views on the caller's pixels, so areas must already lie inside them.
void MakeShadeTables(uint8_t red, uint8_t green, uint8_t blue, uint8_t tables[3][256]) {
  const uint8_t top[3] = {red, green, blue};
  for (int c = 0; c < 3; ++c)
    for (uint32_t i = 0; i < 256; ++i) tables[c][i] = uint8_t(i * top[c] / 255);
}

// Sixteen bits of fraction, starting half a step in: a stretch by a whole
// factor repeats every pixel exactly that many times.
AxisMap MapAxis(int32_t source, int32_t shown) {
  AxisMap map;
  map.SourceOf.resize(size_t(std::max(0, shown)));
  map.FirstShown.assign(size_t(std::max(0, source)) + 1, shown);
  // Avoids dividing by zero; every FirstShown entry is then equal, so any area maps to an empty
  // run.
  if (source <= 0 || shown <= 0) return map;
  // 3 pixels over 6 give a step of 32768 and a start of 16384, so SourceOf is 0 0 1 1 2 2. The
  // shift needs source below 65536.
  uint32_t step = (uint32_t(source) << 16) / uint32_t(shown);
  uint32_t at = step / 2;
  for (int32_t i = 0; i < shown; ++i, at += step) map.SourceOf[size_t(i)] = std::min<int32_t>(source - 1, int32_t(at >> 16));
  // Going backwards leaves the lowest shown pixel of each run. 4 pixels over 2 show only sources 1
  // and 3, and the next loop completes FirstShown to 0 0 1 1 2.
  for (int32_t i = shown - 1; i >= 0; --i) map.FirstShown[size_t(map.SourceOf[size_t(i)])] = i;
  // A source pixel no shown pixel repeats begins where the next one does.
  for (int32_t s = source - 1; s >= 0; --s)
    map.FirstShown[size_t(s)] = std::min(map.FirstShown[size_t(s)], map.FirstShown[size_t(s) + 1]);
  return map;
}

namespace {

uint32_t* RowOf(const PixelPlane& plane, int32_t y) { return plane.Pixels + size_t(y) * size_t(plane.Pitch); }

bool TileDiffers(const PixelPlane& drawn, const PixelPlane& kept, int32_t left, int32_t top, int32_t w, int32_t h) {
  // Whole pixels are compared, so a change in alpha alone also marks the tile.
  for (int32_t y = top; y < top + h; ++y)
    if (std::memcmp(RowOf(drawn, y) + left, RowOf(kept, y) + left, size_t(w) * 4) != 0) return true;
  return false;
}

}  // namespace

int32_t TakeChangedTiles(const PixelPlane& drawn, const PixelPlane& kept, std::vector<uint8_t>& changed,
                         bool everything) {
  // Rounded up so that a partial tile at the edge counts: a height of 600 makes 38 rows, the last
  // 8 pixels high.
  int32_t across = (drawn.Width + kTileSize - 1) / kTileSize, down = (drawn.Height + kTileSize - 1) / kTileSize;
  changed.assign(size_t(across) * size_t(down), 0);
  int32_t count = 0;
  for (int32_t ty = 0; ty < down; ++ty)
    for (int32_t tx = 0; tx < across; ++tx) {
      int32_t left = tx * kTileSize, top = ty * kTileSize;
      int32_t w = std::min(kTileSize, drawn.Width - left), h = std::min(kTileSize, drawn.Height - top);
      if (!everything && !TileDiffers(drawn, kept, left, top, w, h)) continue;
      // The kept picture must take the new pixels now, or the next call would find the same tile
      // changed again.
      for (int32_t y = top; y < top + h; ++y) std::memcpy(RowOf(kept, y) + left, RowOf(drawn, y) + left, size_t(w) * 4);
      changed[size_t(ty) * size_t(across) + size_t(tx)] = 1;
      ++count;
    }
  return count;
}

void ShadeArea(const PixelPlane& from, const PixelPlane& to, const Rect& area, const uint8_t tables[3][256]) {
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    const uint32_t* in = RowOf(from, y);
    uint32_t* out = RowOf(to, y);
    for (int32_t x = area.Left; x < area.Right; ++x) {
      uint32_t p = in[x];
      out[x] = 0xFF000000u | uint32_t(tables[0][(p >> 16) & 0xFF]) << 16 | uint32_t(tables[1][(p >> 8) & 0xFF]) << 8 |
               tables[2][p & 0xFF];
    }
  }
}

// Each shown row is either a new source row, stretched across, or a copy of
// the row above it.
Rect StretchArea(const PixelPlane& shaded, const AxisMap& xs, const AxisMap& ys, const PixelPlane& window,
                 int32_t left, int32_t top, const Rect& area) {
  // Right and Bottom are exclusive and may equal the picture's size, which is what the maps' extra
  // last entry is for.
  int32_t x0 = xs.FirstShown[size_t(area.Left)], x1 = xs.FirstShown[size_t(area.Right)];
  int32_t y0 = ys.FirstShown[size_t(area.Top)], y1 = ys.FirstShown[size_t(area.Bottom)];
  for (int32_t y = y0; y < y1; ++y) {
    uint32_t* out = RowOf(window, top + y) + left;
    // The first row is always stretched afresh, since the row above it lies outside this area.
    if (y > y0 && ys.SourceOf[size_t(y)] == ys.SourceOf[size_t(y) - 1]) {
      std::memcpy(out + x0, RowOf(window, top + y - 1) + left + x0, size_t(x1 - x0) * 4);
      continue;
    }
    const uint32_t* in = RowOf(shaded, ys.SourceOf[size_t(y)]);
    for (int32_t x = x0; x < x1; ++x) out[x] = in[xs.SourceOf[size_t(x)]];
  }
  return {left + x0, top + y0, left + x1, top + y1};
}

std::vector<Rect> BarsBeside(const Rect& fit, int32_t outWidth, int32_t outHeight) {
  std::vector<Rect> bars;
  // The upper and lower bars take the full width and the side bars only the picture's height, so
  // none overlap.
  if (fit.Top > 0) bars.push_back({0, 0, outWidth, fit.Top});
  if (fit.Bottom < outHeight) bars.push_back({0, fit.Bottom, outWidth, outHeight});
  if (fit.Left > 0) bars.push_back({0, fit.Top, fit.Left, fit.Bottom});
  if (fit.Right < outWidth) bars.push_back({fit.Right, fit.Top, outWidth, fit.Bottom});
  return bars;
}
