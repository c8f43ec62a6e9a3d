// The fills and the two see-through drawings the software renderer spends
// most of a frame on, worked out here to the very bit it gives but several
// times faster: a colour laid over an area, and a picture laid over with
// its levels and alpha multiplied first. Every division by 255 rounds down, as
// the renderer's does; the arithmetic is integer only, so every system
// makes the same pixels. Plain arithmetic over pixel rows (A8R8G8B8).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/screen.h"
#include "graphics/shown_picture.h"

// The picture's pixels from (fromLeft, fromTop) copied as they are over the
// area of `to` (both already inside their planes), row by row.
void CopyArea(const PixelPlane& from, int32_t fromLeft, int32_t fromTop, const PixelPlane& to, const Rect& area);

// Every pixel of the area (already inside the plane) set to pixel.
void FillArea(const PixelPlane& to, const Rect& area, uint32_t pixel);

// A colour whose alpha is below 255 over the area (already inside the
// plane): each level becomes level x (255 - alpha) / 255 plus the colour's
// level x alpha / 255, and the alpha alpha plus the old one x (255 - alpha)
// / 255, as the renderer's blended fill makes them.
void BlendFill(const PixelPlane& to, const Rect& area, PackedColor color);

// The picture's pixels from (fromLeft, fromTop) laid over the area of `to`
// (both already inside their planes): each of the picture's levels times
// red, green or blue over 255, its alpha times alpha over 255, then blended
// as a premultiplied-alpha copy, as the surface blit with colour and alpha
// modulation makes them.
void BlendModulated(const PixelPlane& from, int32_t fromLeft, int32_t fromTop, const PixelPlane& to,
                    const Rect& area, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

// A keyed picture's opaque pixels as runs along its rows (every other pixel
// is clear): copying just the runs draws the picture, and the clear pixels
// are never read. Row y's runs are pairs of Edges, from RowStart[y] up to
// RowStart[y + 1]: each run's first column, then the column past its last.
struct OpaqueRuns {
  std::vector<int32_t> RowStart;
  std::vector<int32_t> Edges;
};

// The runs of the picture's pixels whose alpha is 255.
OpaqueRuns FindOpaqueRuns(const PixelPlane& picture);

// The picture's opaque pixels from (fromLeft, fromTop) copied as they are
// over the area of `to` (both already inside their planes), the rest of
// the area left as it was: what the blended surface blit of a keyed
// picture makes.
void CopyOpaqueRuns(const PixelPlane& from, const OpaqueRuns& runs, int32_t fromLeft, int32_t fromTop,
                    const PixelPlane& to, const Rect& area);
