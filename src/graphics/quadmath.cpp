// The rectangle arithmetic behind sprites, shaded panels and the letterboxed picture.
#include "graphics/quadmath.h"

#include <algorithm>
#include <cmath>

#include "core/conventions.h"

namespace {

// Dividing by 2.0 keeps the half for IntFloor to settle; a plain value / 2 would already have cut
// -3 to -1.
int32_t HalfDown(int32_t value) { return static_cast<int32_t>(IntFloor(value / 2.0)); }

uint32_t Channel(PackedColor color, int shift) { return (color >> shift) & 0xFF; }

}  // namespace

SpriteQuad SpriteQuadFor(int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                         bool sheetMode, int32_t texWidth, int32_t texHeight) {
  SpriteQuad quad;
  // The centre comes from the size as asked, before any default or cut.
  quad.CentreX = HalfDown(width);
  quad.CentreY = HalfDown(height);
  // Cut before destH is taken, so destination and source shrink together: height 100 on a 64 high
  // texture draws 64 rows, while CentreY stays 50.
  if (sheetMode && height > texHeight) height = texHeight;
  // A size of 0 means the texture's own, but the centre was taken from the 0, so such a quad turns
  // about its top-left corner.
  int32_t destW = width == 0 ? texWidth : width;
  int32_t destH = height == 0 ? texHeight : height;
  quad.Dest = {x, y, x + destW, y + destH};
  // Sheet mode takes a source area as large as the destination, so nothing is scaled; otherwise a
  // texture-sized area is stretched over it.
  if (sheetMode)
    quad.Src = {srcX, srcY, srcX + destW, srcY + destH};
  else
    quad.Src = {srcX, srcY, srcX + texWidth, srcY + texHeight};
  quad.Visible = !(quad.Dest.Right < 0 || quad.Dest.Bottom < 0);
  return quad;
}

ClippedQuad ClipQuadToTexture(const SpriteQuad& quad, int32_t texWidth, int32_t texHeight) {
  ClippedQuad out;
  int32_t srcW = quad.Src.Right - quad.Src.Left, srcH = quad.Src.Bottom - quad.Src.Top;
  int32_t destW = quad.Dest.Right - quad.Dest.Left, destH = quad.Dest.Bottom - quad.Dest.Top;
  // Returning here leaves Empty true, and keeps the scale divisions below from dividing by zero.
  if (srcW <= 0 || srcH <= 0 || destW <= 0 || destH <= 0) return out;
  Rect src = {std::max(quad.Src.Left, 0), std::max(quad.Src.Top, 0), std::min(quad.Src.Right, texWidth),
              std::min(quad.Src.Bottom, texHeight)};
  if (src.Right <= src.Left || src.Bottom <= src.Top) return out;
  float scaleX = static_cast<float>(destW) / static_cast<float>(srcW);
  float scaleY = static_cast<float>(destH) / static_cast<float>(srcH);
  // What was cut off at the left and top, in destination pixels. Source -8 to 24 on a 32 wide
  // texture, drawn 64 wide at x 100 with centre 32, has scale 2 and offset 16: DestX 116, DestW
  // 48, CentreX 16, so the pivot stays at 132 on the screen.
  float offsetX = (src.Left - quad.Src.Left) * scaleX, offsetY = (src.Top - quad.Src.Top) * scaleY;
  out.Empty = false;
  out.Src = src;
  out.DestX = quad.Dest.Left + offsetX;
  out.DestY = quad.Dest.Top + offsetY;
  out.DestW = (src.Right - src.Left) * scaleX;
  out.DestH = (src.Bottom - src.Top) * scaleY;
  out.CentreX = quad.CentreX - offsetX;
  out.CentreY = quad.CentreY - offsetY;
  return out;
}

bool ClampColorRect(Rect& rect, int32_t screenWidth, int32_t screenHeight) {
  if (rect.Bottom < 0 || rect.Right < 0) return false;
  if (rect.Left < 0) rect.Left = 0;
  if (rect.Top < 0) rect.Top = 0;
  // Four zero edges stand for the whole screen. Any other rectangle keeps its right and bottom
  // edges, even past the screen.
  if (rect.Left == 0 && rect.Top == 0 && rect.Right == 0 && rect.Bottom == 0) {
    rect.Right = screenWidth;
    rect.Bottom = screenHeight;
  }
  return true;
}

PackedColor GradientRowColor(const Rect& rect, PackedColor top, PackedColor bottom, int32_t y) {
  if (top == bottom) return top;
  double height = rect.Bottom - rect.Top;
  // Sampling at the row's centre means the edge colours themselves are not reached: over 4 rows
  // from 0 to 255, t runs from 0.125 to 0.875 and the levels from 32 to 223.
  double t = height <= 0 ? 0.0 : (y + 0.5 - rect.Top) / height;
  t = std::clamp(t, 0.0, 1.0);
  PackedColor out = 0;
  // Alpha is blended like the colours, as the fourth byte.
  for (int shift = 0; shift < 32; shift += 8) {
    double a = Channel(top, shift), b = Channel(bottom, shift);
    uint32_t level = static_cast<uint32_t>(std::clamp(RoundHalfEven(a + (b - a) * t), 0.0, 255.0));
    out |= level << shift;
  }
  return out;
}

Rect FitPicture(int32_t outWidth, int32_t outHeight, int32_t pictureWidth, int32_t pictureHeight, bool integerScale) {
  double scale = std::min(static_cast<double>(outWidth) / pictureWidth, static_cast<double>(outHeight) / pictureHeight);
  // Never below 1, so an output smaller than the picture gets negative left or top edges and shows
  // its middle part.
  if (integerScale) scale = std::max(1.0, std::floor(scale));
  int32_t w = static_cast<int32_t>(std::lround(pictureWidth * scale));
  int32_t h = static_cast<int32_t>(std::lround(pictureHeight * scale));
  // For 640 x 480 on 1920 x 1080 the scale is 2.25, giving 1440 x 1080 at left 240; with
  // integerScale it is 2, giving 1280 x 960 at 320, 60.
  int32_t left = (outWidth - w) / 2, top = (outHeight - h) / 2;
  return {left, top, left + w, top + h};
}
