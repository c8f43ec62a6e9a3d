// The window picture's arithmetic: changed tiles, the ramp's tables and the
// nearest-pixel stretch, over plain pixel rows.
#include "graphics/shown_picture.h"

#include <algorithm>
#include <cstddef>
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

bool SamePixels(const uint32_t* a, const uint32_t* b, int32_t count) {
  uint32_t differences = 0;
  for (int32_t x = 0; x < count; ++x) differences |= a[x] ^ b[x];
  return differences == 0;
}

namespace {

uint32_t* RowOf(const PixelPlane& plane, int32_t y) { return plane.Pixels + size_t(y) * size_t(plane.Pitch); }

bool TileDiffers(const PixelPlane& drawn, const PixelPlane& kept, int32_t left, int32_t top, int32_t w, int32_t h) {
  for (int32_t y = top; y < top + h; ++y)
    if (!SamePixels(RowOf(drawn, y) + left, RowOf(kept, y) + left, w)) return true;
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

std::vector<Rect> ChangedAreas(const std::vector<uint8_t>& changed, int32_t width, int32_t height) {
  int32_t across = (width + kTileSize - 1) / kTileSize, down = (height + kTileSize - 1) / kTileSize;
  std::vector<Rect> areas;
  for (int32_t ty = 0; ty < down; ++ty) {
    int32_t top = ty * kTileSize, bottom = std::min(top + kTileSize, height);
    size_t thisRow = areas.size();
    for (int32_t tx = 0; tx < across; ++tx) {
      if (!changed[size_t(ty * across + tx)]) continue;
      int32_t end = tx;
      while (end < across && changed[size_t(ty * across + end)]) ++end;
      Rect run = {tx * kTileSize, top, std::min(end * kTileSize, width), bottom};
      tx = end;
      // Only an area that reaches down to this row of tiles can grow into it.
      auto rowEnd = areas.begin() + std::ptrdiff_t(thisRow);
      auto above = std::find_if(areas.begin(), rowEnd, [&](const Rect& a) {
        return a.Left == run.Left && a.Right == run.Right && a.Bottom == top;
      });
      if (above != rowEnd) {
        above->Bottom = bottom;
        continue;
      }
      areas.push_back(run);
    }
  }
  return areas;
}

void ShadeArea(const PixelPlane& from, const PixelPlane& to, const Rect& area, const uint8_t tables[3][256],
               ShadedLayout layout) {
  // The window wants red in the third byte, the canvas in the first.
  int red = layout == ShadedLayout::Window ? 16 : 0, blue = 16 - red;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    const uint32_t* in = RowOf(from, y);
    uint32_t* out = RowOf(to, y);
    for (int32_t x = area.Left; x < area.Right; ++x) {
      uint32_t p = in[x];
      out[x] = 0xFF000000u | uint32_t(tables[0][(p >> 16) & 0xFF]) << red | uint32_t(tables[1][(p >> 8) & 0xFF]) << 8 |
               uint32_t(tables[2][p & 0xFF]) << blue;
    }
  }
}

namespace {

// The offsets this slope leaves after every level has narrowed them, the
// lowest of them if any.
bool FitOffset(const uint8_t levels[256], int64_t times, int64_t& plus) {
  int64_t low = 0, high = 65535;
  for (int64_t i = 0; i < 256 && low <= high; ++i) {
    low = std::max(low, int64_t(levels[i]) * 65536 - i * times);
    high = std::min(high, int64_t(levels[i] + 1) * 65536 - 1 - i * times);
  }
  plus = low;
  return low <= high;
}

}  // namespace

bool FitLevelLine(const uint8_t levels[256], LevelLine& line) {
  // The top level leaves some five hundred slopes. They are tried from the
  // top level's own outwards, where the line nearly always is.
  int64_t top = levels[255];
  int64_t lowest = std::max<int64_t>(0, (top * 65536 - 65535) / 255);
  int64_t highest = std::min<int64_t>(65536, (top + 1) * 65536 / 255 + 1), middle = top * 65536 / 255;
  for (int64_t step = 0; middle - step >= lowest || middle + step <= highest; ++step) {
    int64_t plus = 0;
    for (int64_t times : {middle + step, middle - step}) {
      if (times < lowest || times > highest || !FitOffset(levels, times, plus)) continue;
      line = {uint32_t(times), uint32_t(plus)};
      return true;
    }
  }
  return false;
}

void MakeCanvasShade(const uint8_t levels[3][256], CanvasShade& shade) {
  std::memcpy(shade.Levels, levels, sizeof shade.Levels);
  shade.OnLines = true;
  for (int c = 0; c < 3; ++c) shade.OnLines = FitLevelLine(levels[c], shade.Lines[c]) && shade.OnLines;
}

void ShadeForCanvas(const uint32_t* from, uint32_t* to, int32_t count, const CanvasShade& shade) {
  if (!shade.OnLines) {
    PixelPlane in = {const_cast<uint32_t*>(from), count, count, 1}, out = {to, count, count, 1};
    ShadeArea(in, out, {0, 0, count, 1}, shade.Levels, ShadedLayout::Canvas);
    return;
  }
  const uint32_t rt = shade.Lines[0].Times, rp = shade.Lines[0].Plus, gt = shade.Lines[1].Times,
                 gp = shade.Lines[1].Plus, bt = shade.Lines[2].Times, bp = shade.Lines[2].Plus;
  for (int32_t x = 0; x < count; ++x) {
    uint32_t p = from[x];
    uint32_t r = (((p >> 16) & 0xFF) * rt + rp) >> 16, g = (((p >> 8) & 0xFF) * gt + gp) >> 16,
             b = ((p & 0xFF) * bt + bp) >> 16;
    to[x] = 0xFF000000u | b << 16 | g << 8 | r;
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
