// The ground forces: the foot soldier's walk cycle (also worn, recoloured,
// by the hangar crew of the about picture) and the tank with moving treads.
#include <algorithm>
#include <cmath>

#include "pictures.h"

namespace {
constexpr float Deg = 3.14159265f / 180.0f;

// Thigh and shin angles from the vertical, forward positive, for the near
// and the far leg; the far leg is the near one half a stride later.
struct LegPose {
  float Thigh, Shin;
};
const LegPose Stride[4] = {{28, 8}, {-2, 2}, {-24, -32}, {16, -38}};

Point Knee(Point hip, LegPose p) { return {hip.X + 5 * std::sin(p.Thigh * Deg), hip.Y + 5 * std::cos(p.Thigh * Deg)}; }
Point Foot(Point hip, LegPose p) {
  Point k = Knee(hip, p);
  float a = (p.Thigh + p.Shin) * Deg;
  return {k.X + 5 * std::sin(a), k.Y + 5 * std::cos(a)};
}

void DrawLeg(Image& img, const Art& art, Point hip, LegPose p, Colour cloth) {
  Point k = Knee(hip, p), f = Foot(hip, p);
  DrawLine(img, hip.X, hip.Y, k.X, k.Y, 2.6f, cloth);
  DrawLine(img, k.X, k.Y, f.X, f.Y, 2.4f, cloth);
  FillRect(img, static_cast<int>(std::floor(f.X)) - 1, static_cast<int>(std::floor(f.Y)) - 1, 4, 2, C(art, "boot"));
}
}  // namespace

Image SoldierFrame(const Art& art, int frame, bool crew) {
  const LegPose nearLeg = Stride[frame % 4], farLeg = Stride[(frame + 2) % 4];
  // Stand the lower foot on the bottom rows (boot, then outline): the
  // frame's bottom edge is the ground line, and the body rises by itself
  // when the supporting leg is straight, which gives the walk its bob.
  Point hip0{15, 0};
  float lowest = std::max(Foot(hip0, nearLeg).Y, Foot(hip0, farLeg).Y);
  float hipY = std::round(30.0f - lowest);
  Image img = MakeImage(32, 32);
  int top = static_cast<int>(hipY) - 15;
  DrawLeg(img, art, {14.5f, hipY}, farLeg, C(art, crew ? "accent_lo" : "olive_dk"));
  Blit(img, Map(art.Maps, "soldier_top"), 9, top);
  DrawLeg(img, art, {15.5f, hipY}, nearLeg, C(art, crew ? "accent" : "olive_lo"));
  if (crew) {
    Recolour(img, C(art, "olive_hi"), C(art, "accent_hi"));
    Recolour(img, C(art, "olive"), C(art, "accent"));
    Recolour(img, C(art, "olive_lo"), C(art, "accent_lo"));
    Recolour(img, C(art, "olive_dk"), C(art, "accent_lo"));
  } else {  // the rifle, carried slanted across the chest, muzzle up
    DrawLine(img, 11.5f, top + 16.5f, 22.5f, top + 6.5f, 1, C(art, "grey_dk"));
    DrawLine(img, 11.5f, top + 16.5f, 14.5f, top + 13.5f, 2, C(art, "wood"));
    Put(img, 22, top + 5, C(art, "grey"));
    FillRect(img, 17, top + 10, 2, 2, C(art, "skin"));
  }
  Outline(img, C(art, "ink"));
  return img;
}

Image SoldierSheet(const Art& art) {
  Image sheet = MakeImage(32, 128);
  for (int f = 0; f < 4; ++f) Blit(sheet, SoldierFrame(art, f, false), 0, f * 32);
  return sheet;
}

namespace {
void TankTreads(Image& img, const Art& art, int frame) {
  Colour dk = C(art, "grey_dk"), lo = C(art, "grey_lo");
  FillRect(img, 10, 46, 68, 17, dk);
  FillEllipse(img, 10.5f, 54.5f, 8.5f, 8.5f, dk);
  FillEllipse(img, 77.5f, 54.5f, 8.5f, 8.5f, dk);
  // The upper run moves forward over the wheels, the lower run lies still on
  // the ground while the hull rolls over it: links step 2 of their 6 pixels.
  for (int i = -1; i < 14; ++i) {
    int top = 8 + i * 6 + frame * 2, bottom = 8 + i * 6 - frame * 2;
    if (top >= 8 && top < 80) FillRect(img, top, 46, 3, 2, lo);
    if (bottom >= 8 && bottom < 80) FillRect(img, bottom, 61, 3, 2, lo);
  }
  const Colour tones[4] = {C(art, "grey_hi"), C(art, "grey"), C(art, "grey_lo"), C(art, "grey_dk")};
  for (int w = 0; w < 6; ++w) {
    float cx = 14.5f + w * 12, cy = 54.5f;
    ShadedEllipse(img, cx, cy, 5.5f, 5.5f, tones);
    for (int s = 0; s < 3; ++s) {
      float a = (frame * 40 + s * 120) * Deg;
      DrawLine(img, cx, cy, cx + 4.2f * std::cos(a), cy + 4.2f * std::sin(a), 1, dk);
    }
    FillRect(img, static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, 2, 2, C(art, "ink"));
  }
}

// Hull, turret and barrel are each lit and outlined on their own, so the
// turret stands out from the hull it sits on.
void TankBody(Image& img, const Art& art) {
  Colour olive = C(art, "olive"), hi = C(art, "olive_hi"), lo = C(art, "olive_lo"), dk = C(art, "olive_dk");
  Image barrel = MakeImage(88, 64);
  DrawLine(barrel, 56, 27, 66.5f, 6.5f, 3.6f, olive);                                      // raised barrel
  Bevel(barrel, olive, hi, lo);
  FillPolygon(barrel, {{64, 1}, {70.5f, 4}, {68.5f, 8.5f}, {62, 5.5f}}, lo);                // muzzle brake
  Outline(barrel, C(art, "ink"));
  Blit(img, barrel, 0, 0);
  Image hull = MakeImage(88, 64);
  FillPolygon(hull, {{3, 47}, {9, 37}, {72, 36}, {85, 43}, {83, 47}}, olive);
  Bevel(hull, olive, hi, lo);
  FillRect(hull, 6, 43, 77, 2, dk);                                                        // fender
  for (int x = 14; x < 76; x += 10) Put(hull, x, 40, dk);                                  // bolts
  Outline(hull, C(art, "ink"));
  Blit(img, hull, 0, 0);
  Image turret = MakeImage(88, 64);
  FillPolygon(turret, {{24, 36}, {28, 27}, {36, 23}, {54, 22}, {63, 28}, {64, 36}}, olive);
  Bevel(turret, olive, hi, lo, 2);
  FillEllipse(turret, 42, 23.5f, 5, 2, lo);                                                // hatch
  DrawLabel(turret, art, "07", 38, 28, 1, C(art, "khaki"));
  Outline(turret, C(art, "ink"));
  Blit(img, turret, 0, 0);
}
}  // namespace

Image TankFrame(const Art& art, int frame) {
  Image img = MakeImage(88, 64);
  TankTreads(img, art, frame);
  TankBody(img, art);
  Outline(img, C(art, "ink"));
  return img;
}

Image TankSheet(const Art& art) {
  Image sheet = MakeImage(264, 64);
  for (int f = 0; f < 3; ++f) Blit(sheet, TankFrame(art, f), f * 88, 0);
  return sheet;
}
