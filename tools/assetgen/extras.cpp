// The maker's mark shown at start-up, the two about pictures, the console's
// background and the desktop icon.
#include <algorithm>
#include <cmath>

#include "pictures.h"

// Paints from back to front on a disc: a radius of 43 under one of 37 leaves a six-pixel steel rim
// around the navy field.
Image LogoPicture(const Art& art) {
  Image img = MakeImage(88, 88);
  const Colour ring[4] = {C(art, "steel_hi"), C(art, "steel"), C(art, "steel_lo"), C(art, "steel_dk")};
  ShadedEllipse(img, 44, 44, 43, 43, ring);
  FillEllipse(img, 44, 44, 37, 37, C(art, "navy"));
  // The hangar: a corrugated tin arch over an open door.
  for (int y = 30; y <= 58; ++y)
    for (int x = 18; x <= 69; ++x) {
      // The half-pixel offset tests each pixel's centre against an ellipse centred on (44, 52)
      // with radii 26 and 22.
      float dx = (x + 0.5f - 44) / 26.0f, dy = (y + 0.5f - 52) / 22.0f;
      if (dx * dx + dy * dy > 1.0f) continue;
      // The corrugation repeats every four columns: one dark, one bright, two plain.
      int band = (x - 18) % 4;
      Put(img, x, y, band == 0 ? C(art, "steel_dk") : band == 1 ? C(art, "steel_hi") : C(art, "steel"));
    }
  // This strip covers the part of the ellipse that curves back in below its widest row, giving the
  // arch straight walls.
  FillRect(img, 18, 52, 52, 7, C(art, "steel_lo"));
  FillPolygon(img, {{31, 59}, {33, 44}, {55, 44}, {57, 59}}, C(art, "ink"));
  FillRect(img, 33, 44, 23, 1, C(art, "accent"));
  // The hangar's one resident, in the doorway.
  Colour lit = C(art, "accent_hi"), body = C(art, "accent");
  // A tiny chopper made from an ellipse and a few lines. The glass is drawn after the body so that
  // it stays visible.
  FillEllipse(img, 47, 53, 6.5f, 3.5f, body);
  DrawLine(img, 35, 51.5f, 42, 52.5f, 1, body);
  DrawLine(img, 35, 50, 35, 52, 1, body);
  DrawLine(img, 37, 47, 55, 47, 1, lit);
  DrawLine(img, 47, 48, 47, 49, 1, lit);
  DrawLine(img, 42, 57.5f, 53, 57.5f, 1, lit);
  FillRect(img, 49, 51, 3, 2, C(art, "glass"));
  FillRect(img, 14, 59, 60, 2, C(art, "accent"));
  // Subtracting half the label's width from 44 centres the text on the disc.
  DrawLabel(img, art, "TINROOF", 44 - LabelWidth("TINROOF", 2) / 2, 14, 2, C(art, "white"));
  DrawLabel(img, art, "HANGAR", 44 - LabelWidth("HANGAR", 1) / 2, 64, 1, C(art, "accent_hi"));
  Outline(img, C(art, "ink"));
  return img;
}

namespace {
// Fills the whole image. The blend reaches the bottom colour at row `height` and holds it below,
// so with 90, row 45 is an even mix. Height must be above zero.
void SkyGradient(Image& img, Colour top, Colour bottom, int height) {
  for (int y = 0; y < img.H; ++y) {
    Colour c = Mix(top, bottom, std::min(1.0f, static_cast<float>(y) / height));
    for (int x = 0; x < img.W; ++x) Put(img, x, y, c);
  }
}

// Draws the shed with its base at top + height. The arch rises to only 85% of the height, so the
// rows above it keep whatever was there.
void Hangar(Image& img, const Art& art, int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      float dx = (x + 0.5f - left - width / 2.0f) / (width / 2.0f), dy = (y + 0.5f - top - height) / (height * 0.85f);
      if (dx * dx + dy * dy > 1.0f) continue;
      int band = (x - left) % 4;
      Colour c = band == 0 ? C(art, "steel_dk") : band == 1 ? C(art, "steel_hi") : C(art, "steel");
      // Light comes from the left: an extra stripe is brightened on that side, and past 0.45 on
      // the right everything except the bright stripe is darkened.
      if (dx < -0.2f && band == 2) c = C(art, "steel_hi");
      if (dx > 0.45f && band != 1) c = C(art, "steel_lo");
      Put(img, x, y, c);
    }
  // Integer maths: a 116 x 78 hangar gets a 69 x 46 door, centred and standing on the base.
  int doorW = width * 3 / 5, doorH = height * 3 / 5;
  int doorX = left + (width - doorW) / 2, doorY = top + height - doorH;
  FillRect(img, doorX, doorY, doorW, doorH, C(art, "ink"));
  for (int x = doorX; x < doorX + doorW; x += 6) FillRect(img, x, doorY, 1, doorH, C(art, "grey_dk"));
  FillRect(img, doorX - 2, doorY - 2, doorW + 4, 2, C(art, "accent"));
  std::string sign = "TINROOF HANGAR";
  // The sign has two pixels of padding on each side. It is 8 rows high and starts 11 above the
  // door, which leaves one free row over the accent strip.
  int sw = LabelWidth(sign, 1) + 4, sx = left + (width - sw) / 2, sy = doorY - 11;
  FillRect(img, sx, sy, sw, 8, C(art, "navy"));
  DrawLabel(img, art, sign, sx + 2, sy + 1, 1, C(art, "accent_hi"));
}
}  // namespace

// The hangar crew with the chopper on the apron at dawn.
Image CrewShot(const Art& art) {
  Image img = MakeImage(256, 128);
  SkyGradient(img, C(art, "sky"), C(art, "dusk"), 90);
  Image hills = HillsTile(art);
  // Copied pixel by pixel rather than blitted, so that each opaque hill pixel can be mixed 45%
  // towards the dusk colour as haze. Transparent ones leave the sky alone.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 256; ++x)
      if (Opaque(Get(hills, x + 60, y + 40))) Put(img, x, 40 + y, Mix(Get(hills, x + 60, y + 40), C(art, "dusk"), 0.45f));
  Hangar(img, art, 4, 18, 116, 78);
  // The apron starts at row 94 and is drawn after the hangar, whose base ends at 96, so the
  // building meets the ground without a gap.
  FillRect(img, 0, 94, 256, 34, C(art, "concrete"));
  FillRect(img, 0, 94, 256, 1, C(art, "concrete_hi"));
  for (int x = 0; x < 256; x += 32) FillRect(img, x, 95, 1, 33, C(art, "concrete_lo"));
  FillRect(img, 0, 112, 256, 2, C(art, "yellow"));
  // Shadows go down before the chopper and the crew that stand on them.
  FillEllipse(img, 180, 103, 40, 4, C(art, "concrete_lo"));
  Blit(img, ChopperFrame(art, 0, false), 130, 56);
  int crewX[4] = {96, 114, 214, 232};
  for (int i = 0; i < 4; ++i) {
    FillEllipse(img, crewX[i] + 16.5f, 119, 7, 1.5f, C(art, "concrete_lo"));
    // The third crew member uses a different frame, and every second one is mirrored, so the four
    // do not look like copies.
    Image crew = SoldierFrame(art, i == 2 ? 1 : 3, true);
    Blit(img, i % 2 ? crew : MirrorX(crew), crewX[i], 89);
  }
  Image crate = CratePicture(art);
  // The second crate is lower and drawn later, so it appears in front of the first.
  Blit(img, crate, 60, 88);
  Blit(img, crate, 72, 96);
  return img;
}

// The chopper out over the summer hills, a supply drop on its way down.
Image CrewShot2(const Art& art) {
  Image img = MakeImage(256, 128);
  SkyGradient(img, C(art, "sky_hi"), C(art, "sky_lo"), 128);
  BlitRegion(img, CloudTile(art), 20, 10, 256, 70, 0, 8);
  // The hills reach down to row 115 and the grass, drawn next, starts at 112, so their lower edge
  // is hidden.
  BlitRegion(img, HillsTile(art), 90, 36, 256, 80, 0, 36);
  Image ground = GrassGround(art);
  for (int x = 0; x < 256; x += 64) BlitRegion(img, ground, 0, 0, 64, 16, x, 112);
  Blit(img, ChopperFrame(art, 1, true), 64, 18);
  // The crate is placed 32 rows below the chute's top, so it hangs right under the canopy.
  Blit(img, ChutePicture(art), 196, 40);
  Blit(img, CratePicture(art), 196, 72);
  Blit(img, SoldierFrame(art, 0, false), 24, 82);
  Blit(img, SoldierFrame(art, 2, false), 40, 82);
  return img;
}

// Stretched over the top half of the screen behind the message lines: dark,
// mostly opaque, faint scan lines, a lit rim along its lower edge.
Image ConsolePicture(const Art& art) {
  Image img = MakeImage(256, 128);
  Colour navy = C(art, "navy");
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) {
      // A soft light centred on (40, 10), at most 18% strong and gone 160 pixels away.
      float glow = 0.18f * std::max(0.0f, 1.0f - std::hypot(x - 40.0f, y - 10.0f) / 160.0f);
      Colour c = Mix(navy, C(art, "steel_dk"), glow);
      if (y % 2) c = Scale(c, 0.86f);
      // Opacity grows from 205 in the top row to 234 in the bottom one, before the rim overrides
      // it.
      int alpha = 205 + y * 30 / 128;
      // The comma keeps both assignments under the if: the last four rows get the rim's colours
      // and full opacity.
      if (y >= 124) c = y == 124 ? C(art, "steel_hi") : y < 127 ? C(art, "steel") : C(art, "steel_dk"), alpha = 255;
      Put(img, x, y, (c & 0x00FFFFFFu) | (static_cast<Colour>(alpha) << 24));
    }
  return img;
}

namespace {
// Halves a picture by averaging blocks of 2 x 2 pixels; an odd last row or column is dropped.
Image Downsample(const Image& src) {
  Image out = MakeImage(src.W / 2, src.H / 2);
  for (int y = 0; y < out.H; ++y)
    for (int x = 0; x < out.W; ++x) {
      int r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
          Colour c = Get(src, 2 * x + i, 2 * y + j);
          int al = Alpha(c);
          // Weighting by alpha keeps hidden colours from bleeding into the edges. One opaque red
          // pixel and three clear ones give pure red at alpha 255 / 4 = 63, not a darkened red.
          r += Red(c) * al, g += Green(c) * al, b += Blue(c) * al, a += al;
        }
      // A fully clear block has no weight to divide by, so it is written as Clear directly.
      Put(out, x, y, a ? Rgb(r / a, g / a, b / a, a / 4) : Clear);
    }
  return out;
}
}  // namespace

// The desktop icon: the chopper over hills on a rounded tile.
namespace {

// The web page's home-screen icons are larger than the drawing: each pixel
// of it becomes a block, as the game's own picture does in the page.
Image ScaleUp(const Image& src, int size) {
  // Each target pixel takes the nearest source pixel at or before it: from 128 to 256, columns 0
  // and 1 both read column 0. The division keeps the index below the source size.
  Image out = MakeImage(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) Put(out, x, y, Get(src, x * src.W / size, y * src.H / size));
  return out;
}

}  // namespace

// The picture is composed once at 128 x 128 and then halved, returned as it is or enlarged, so all
// sizes share one drawing.
Image IconPicture(const Art& art, int size) {
  Image big = MakeImage(128, 128);
  SkyGradient(big, C(art, "sky_hi"), C(art, "sky_lo"), 128);
  BlitRegion(big, HillsTile(art), 0, 60, 128, 132, 0, 60);
  Blit(big, ChopperFrame(art, 1, true), 15, 30);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // Clamping finds the nearest point of an inner square from 22 to 106. The distance to it is
      // zero inside, straight along the sides and round at the corners, which gives corners of
      // radius 22.
      float cx = std::clamp(x + 0.5f, 22.0f, 106.0f), cy = std::clamp(y + 0.5f, 22.0f, 106.0f);
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // The corner pixel is about 30 away and is cleared. Along a side the distances are 21.5,
      // 20.5 and 19.5, so the ink border is two pixels wide.
      if (d > 22.0f) Put(big, x, y, Clear);
      else if (d > 19.5f) Put(big, x, y, C(art, "ink"));
    }
  // The only reduction is by half, so a size below 128 yields a 64 x 64 picture.
  if (size < 128) return Downsample(big);
  return size == 128 ? big : ScaleUp(big, size);
}
