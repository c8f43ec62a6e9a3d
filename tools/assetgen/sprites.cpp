// The player's side: the chopper, its bombs and their blasts, and the things
// it collects (crates under chutes, medal stars).
#include <cmath>

#include "pictures.h"

namespace {
constexpr float Pi = 3.14159265f;
constexpr int ChopperW = 98, ChopperH = 48;

// Drawn facing right; a left-facing frame mirrors the geometry before
// shading, so the light stays in the upper left either way.
struct Mirror {
  bool Right;
};
float MX(const Mirror& m, float x) { return m.Right ? x : ChopperW - x; }    // a position
int MPx(const Mirror& m, int x) { return m.Right ? x : ChopperW - 1 - x; }  // a pixel column
std::vector<Point> MPts(const Mirror& m, std::vector<Point> pts) {
  for (Point& p : pts) p.X = MX(m, p.X);
  return pts;
}

void ChopperHull(Image& img, const Art& art, const Mirror& m) {
  Colour steel = C(art, "steel"), dk = C(art, "grey_dk");
  FillPolygon(img, MPts(m, {{13, 18}, {44, 17}, {44, 29}, {13, 23}}), steel);           // tail boom
  FillPolygon(img, MPts(m, {{7, 8}, {12, 8}, {19, 19}, {17, 25}, {9, 24}}), steel);      // fin
  FillPolygon(img, MPts(m, {{45, 17}, {50, 11}, {67, 11}, {72, 17}}), steel);           // engine cowl
  FillEllipse(img, MX(m, 61), 26, 23, 12, steel);                                        // cabin
  FillRect(img, std::min(MPx(m, 56), MPx(m, 59)), 7, 4, 5, dk);                            // mast
  DrawLine(img, MX(m, 51), 37, MX(m, 48), 43, 2, dk);                                     // skid struts
  DrawLine(img, MX(m, 71), 37, MX(m, 74), 43, 2, dk);
  DrawLine(img, MX(m, 38), 44, MX(m, 83), 44, 2, dk);                                     // skid
  DrawLine(img, MX(m, 83), 44, MX(m, 87), 41, 2, dk);
}

void ChopperDetails(Image& img, const Art& art, const Mirror& m) {
  Colour glass = C(art, "glass"), accent = C(art, "accent"), steelLo = C(art, "steel_lo");
  FillPolygon(img, MPts(m, {{67, 15}, {76, 16}, {84, 23}, {83, 28}, {67, 28}}), glass);  // canopy
  Bevel(img, glass, C(art, "glass_hi"), C(art, "glass_lo"));
  DrawLine(img, MX(m, 70), 18, MX(m, 74), 18, 1, C(art, "glass_hi"));
  FillRect(img, std::min(MPx(m, 51), MPx(m, 61)), 19, 11, 7, C(art, "glass_lo"));            // door window
  FillRect(img, std::min(MPx(m, 52), MPx(m, 60)), 20, 9, 1, C(art, "glass"));
  for (int x = 16; x <= 82; ++x)                                                       // the hangar stripe
    for (int y = 29; y <= 31; ++y) {
      Colour c = Get(img, MPx(m, x), y);
      if (c == C(art, "steel") || c == C(art, "steel_hi") || c == steelLo)
        Put(img, MPx(m, x), y, y == 29 ? C(art, "accent_hi") : y == 30 ? accent : C(art, "accent_lo"));
    }
  DrawLine(img, MX(m, 50), 14, MX(m, 64), 14, 1, steelLo);                                // cowl vents
  Put(img, MPx(m, 46), 33, C(art, "red"));                                               // beacon
}

// Two blades seen from the side: `rotor` steps a quarter of a half turn, so
// the blade pointing at the viewer (drawn lower and darker) swaps sides.
void ChopperRotors(Image& img, const Art& art, const Mirror& m, int rotor) {
  Colour blade = C(art, "grey_dk"), far = C(art, "grey_lo"), blur = C(art, "grey");
  float cx = 57.5f, len = 44.0f, angle = rotor * Pi / 4;
  for (int x = 12; x <= 94; x += 3) Put(img, MPx(m, x), 5, blur);
  float reach = len * std::cos(angle);
  if (std::fabs(reach) < 4) {  // edge-on: only the hub and the blur of the disc
    for (int x = 14; x <= 94; x += 2) Put(img, MPx(m, x), 5, far);
    DrawLine(img, MX(m, cx - 5), 5, MX(m, cx + 5), 5, 1, blade);
  } else if (std::sin(angle) > 0.01f) {
    DrawLine(img, MX(m, cx), 4, MX(m, cx - reach), 4, 1, far);
    DrawLine(img, MX(m, cx), 5, MX(m, cx + reach), 5, 1, blade);
    DrawLine(img, MX(m, cx), 6, MX(m, cx + reach), 6, 1, blade);
  } else {
    DrawLine(img, MX(m, cx - reach), 4, MX(m, cx + reach), 4, 1, C(art, "grey_lo"));
    DrawLine(img, MX(m, cx - reach), 5, MX(m, cx + reach), 5, 1, blade);
  }
  FillRect(img, std::min(MPx(m, 54), MPx(m, 61)), 5, 8, 3, C(art, "ink"));                 // hub
  // Tail rotor turning an eighth of a turn per frame, over a faint disc.
  float tx = 11.5f, ty = 11.5f, ta = rotor * Pi / 4;
  for (int i = 0; i < 12; ++i) {
    float a = i * Pi / 6;
    Put(img, MPx(m, static_cast<int>(tx + 6.5f * std::cos(a))), static_cast<int>(ty + 6.5f * std::sin(a)), far);
  }
  DrawLine(img, MX(m, tx - 7 * std::cos(ta)), ty - 7 * std::sin(ta), MX(m, tx + 7 * std::cos(ta)), ty + 7 * std::sin(ta), 1,
           C(art, "ink"));
  FillRect(img, std::min(MPx(m, 11), MPx(m, 12)), 11, 2, 2, C(art, "grey_lo"));
}
}  // namespace

Image ChopperFrame(const Art& art, int rotor, bool facingRight) {
  Mirror m{facingRight};
  Image img = MakeImage(ChopperW, ChopperH);
  ChopperHull(img, art, m);
  for (int y = 33; y < ChopperH; ++y)  // the belly turned away from the light
    for (int x = 0; x < ChopperW; ++x)
      if (Get(img, x, y) == C(art, "steel")) Put(img, x, y, C(art, "steel_lo"));
  Bevel(img, C(art, "steel"), C(art, "steel_hi"), C(art, "steel_lo"));
  ChopperDetails(img, art, m);
  Outline(img, C(art, "ink"));
  ChopperRotors(img, art, m, rotor);
  return img;
}

// Left-facing frames in column 0, right-facing in column 98, one rotor step
// per row.
Image ChopperSheet(const Art& art) {
  Image sheet = MakeImage(2 * ChopperW, 4 * ChopperH);
  for (int r = 0; r < 4; ++r) {
    Blit(sheet, ChopperFrame(art, r, false), 0, r * ChopperH);
    Blit(sheet, ChopperFrame(art, r, true), ChopperW, r * ChopperH);
  }
  return sheet;
}

// Nose down, fins up: it falls straight, and the menu tilts it into a pointer.
Image BombPicture(const Art& art) {
  Image img = MakeImage(32, 32);
  Colour fin = C(art, "olive_lo");
  FillRect(img, 13, 3, 6, 8, C(art, "olive_dk"));                       // tail cone
  FillPolygon(img, {{5, 0}, {10, 0}, {15.5f, 9}, {12, 10}}, fin);       // fins flare out
  FillPolygon(img, {{27, 0}, {22, 0}, {16.5f, 9}, {20, 10}}, fin);
  FillRect(img, 5, 0, 22, 2, fin);                                      // fin ring
  Bevel(img, fin, C(art, "olive"), C(art, "olive_dk"));
  const Colour body[4] = {C(art, "olive_hi"), C(art, "olive"), C(art, "olive_lo"), C(art, "olive_dk")};
  ShadedEllipse(img, 16, 18.5f, 7, 11.5f, body);
  for (int x = 8; x < 25; ++x)
    for (int y = 11; y <= 12; ++y) {
      Colour c = Get(img, x, y);
      if (c == body[0] || c == body[1]) Put(img, x, y, C(art, "yellow"));
      else if (c == body[2] || c == body[3]) Put(img, x, y, C(art, "ochre"));
    }
  FillRect(img, 13, 28, 6, 2, C(art, "grey_dk"));
  Put(img, 12, 14, C(art, "white"));
  Outline(img, C(art, "ink"));
  return img;
}

namespace {
// One explosion over eight frames: a flash, a fireball that swells and
// cools, then smoke thinning out. The dome sits on the frame's bottom edge
// because every blast stands on the ground line.
void BlastFrame(Image& img, const Art& art, int f, int ox) {
  static const float radius[8] = {13, 19, 24, 27, 29, 30, 31, 31};
  static const float heat[8] = {1.25f, 1.1f, 0.9f, 0.7f, 0.5f, 0.34f, 0.2f, 0.1f};
  static const float keep[8] = {1, 1, 1, 1, 0.96f, 0.82f, 0.6f, 0.34f};
  const Colour ramp[6] = {C(art, "flame"), C(art, "yellow"), C(art, "orange"), C(art, "red"), C(art, "red_lo"),
                          C(art, "smoke")};
  float r = radius[f], cx = 32, cy = 63 - r * 0.62f - f * 1.2f;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / (r * 0.92f);
      float d = std::sqrt(dx * dx + dy * dy);
      float edge = 0.78f + 0.4f * Fbm2(x * 1.0f + f * 9, y * 1.0f, 64, 4, 3, 77);
      if (d > edge || y > 62) continue;
      if (Hash01(x, y, 300 + f) > keep[f]) continue;
      float v = heat[f] * (1.0f - d / edge) * 1.6f + 0.25f * (Fbm2(x * 1.0f, y + f * 13.0f, 64, 8, 2, 91) - 0.5f);
      int tone = v > 0.95f ? 0 : v > 0.7f ? 1 : v > 0.48f ? 2 : v > 0.3f ? 3 : v > 0.17f ? 4 : 5;
      Colour c = ramp[tone];
      if (tone == 5 && dx + dy > 0.15f) c = C(art, "smoke_lo");
      Put(img, ox + x, y, c);
    }
  if (f >= 1 && f <= 4)  // sparks thrown out with the fireball
    for (int i = 0; i < 9; ++i) {
      float a = Pi * (1.05f + 0.9f * i / 8.0f) + Hash01(i, f, 5) * 0.2f;
      float dist = r + 3 + f * 4 * Hash01(i, 1, 6);
      int sx = static_cast<int>(cx + std::cos(a) * dist), sy = static_cast<int>(cy + std::sin(a) * dist * 0.9f);
      if (sx >= 0 && sx < 63 && sy >= 0 && sy < 63) {
        FillRect(img, ox + sx, sy, 2, 2, f < 3 ? ramp[1] : ramp[3]);
      }
    }
}
}  // namespace

Image BlastStrip(const Art& art) {
  Image img = MakeImage(512, 64);
  for (int f = 0; f < 8; ++f) BlastFrame(img, art, f, f * 64);
  return img;
}

// A glowing shell; its centre is the point the game tracks, four pixels in.
Image BulletPicture(const Art& art) {
  Image img = MakeImage(16, 16);
  const Colour tones[4] = {C(art, "flame"), C(art, "yellow"), C(art, "orange"), C(art, "red")};
  ShadedEllipse(img, 5, 5, 3.6f, 3.6f, tones);
  Outline(img, C(art, "red_lo"));
  return img;
}

Image CratePicture(const Art& art) {
  Image img = MakeImage(32, 32);
  Colour wood = C(art, "wood"), lo = C(art, "wood_lo"), hi = C(art, "wood_hi");
  FillRect(img, 2, 1, 28, 30, wood);
  for (int y = 7; y < 31; y += 6) FillRect(img, 2, y, 28, 1, lo);        // plank seams
  Bevel(img, wood, hi, lo);
  FillRect(img, 2, 1, 28, 2, lo);                                        // frame
  FillRect(img, 2, 29, 28, 2, lo);
  FillRect(img, 2, 1, 2, 30, lo);
  FillRect(img, 28, 1, 2, 30, lo);
  DrawLine(img, 4, 3, 27, 28, 2, hi);                                    // brace
  FillRect(img, 4, 12, 24, 9, C(art, "olive"));                          // stencilled band
  Bevel(img, C(art, "olive"), C(art, "olive_hi"), C(art, "olive_lo"));
  DrawLabel(img, art, "SUPPLY", 5, 14, 1, C(art, "khaki_hi"));
  for (int cx : {2, 26})
    for (int cy : {1, 27}) {
      FillRect(img, cx, cy, 4, 4, C(art, "grey"));
      Put(img, cx + 1, cy + 1, C(art, "grey_hi"));
    }
  Outline(img, C(art, "ink"));
  for (int x = 1; x < 31; ++x) Put(img, x, 0, C(art, "ink"));
  return img;
}

// The canopy hangs over the crate; the lines end on the crate's top corners
// at the bottom edge of this picture.
Image ChutePicture(const Art& art) {
  Image img = MakeImage(32, 32);
  Colour cord = C(art, "khaki");
  for (float ax : {2.0f, 9.0f}) DrawLine(img, ax, 12, 3, 31, 1, cord);
  for (float ax : {22.0f, 29.0f}) DrawLine(img, ax, 12, 28, 31, 1, cord);
  Image canopy = MakeImage(32, 32);
  for (int y = 1; y <= 13; ++y)
    for (int x = 1; x <= 30; ++x) {
      float dx = (x + 0.5f - 16) / 15.0f, dy = (y + 0.5f - 13) / 12.0f;
      bool scallop = y >= 11 && ((x - 1) % 7 == 0 || (y == 13 && (x - 1) % 7 > 1 && (x - 1) % 7 < 6));
      if (dx * dx + dy * dy > 1.0f || (y >= 12 && scallop)) continue;
      Put(canopy, x, y, ((x - 1) / 6) % 2 ? C(art, "white") : C(art, "red"));
    }
  Bevel(canopy, C(art, "red"), C(art, "red_hi"), C(art, "red_lo"));
  Bevel(canopy, C(art, "white"), C(art, "white"), C(art, "star_shade"));
  Outline(canopy, C(art, "ink"));
  Blit(img, canopy, 0, 0);
  return img;
}

// White so the game can tint it for medals and blacken it for misses.
Image StarPicture(const Art& art) {
  Image img = MakeImage(16, 16);
  std::vector<Point> pts;
  for (int i = 0; i < 10; ++i) {
    float a = -Pi / 2 + i * Pi / 5, r = i % 2 ? 3.3f : 7.9f;
    pts.push_back({8.0f + r * std::cos(a), 8.6f + r * std::sin(a)});
  }
  FillPolygon(img, pts, C(art, "white"));
  Bevel(img, C(art, "white"), C(art, "white"), C(art, "star_shade"));
  return img;
}
