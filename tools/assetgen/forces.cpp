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
// A squat, heavy tank that fills its frame: the tracks are half its
// height and the turret sits back, so the 32 x 32 corner the results screen
// shows (from x 19 down from the top) holds turret, long gun, hull deck and
// the top of the tracks, and reads as a tank on its own.
void TankTreads(Image& img, const Art& art, int frame) {
  Colour dk = C(art, "grey_dk"), lo = C(art, "grey_lo");
  FillRect(img, 19, 30, 50, 34, dk);
  FillEllipse(img, 19.5f, 46.5f, 16.5f, 16.5f, dk);
  FillEllipse(img, 68.5f, 46.5f, 16.5f, 16.5f, dk);
  // The upper run moves forward over the wheels, the lower run lies still on
  // the ground while the hull rolls over it: links step 2 of their 6 pixels.
  for (int i = -1; i < 12; ++i) {
    int top = 14 + i * 6 + frame * 2, bottom = 14 + i * 6 - frame * 2;
    if (top >= 16 && top < 71) FillRect(img, top, 30, 3, 2, lo);
    if (bottom >= 16 && bottom < 71) FillRect(img, bottom, 61, 3, 2, lo);
  }
  const Colour tones[4] = {C(art, "grey_hi"), C(art, "grey"), C(art, "grey_lo"), C(art, "grey_dk")};
  for (int w = 0; w < 5; ++w) {
    float cx = 16.5f + w * 13.75f, cy = 47.5f, r = w == 0 || w == 4 ? 6.5f : 7.5f;
    ShadedEllipse(img, cx, cy, r, r, tones);
    for (int s = 0; s < 3; ++s) {
      float a = (frame * 40 + s * 120) * Deg;
      DrawLine(img, cx, cy, cx + (r - 1.5f) * std::cos(a), cy + (r - 1.5f) * std::sin(a), 1, dk);
    }
    FillRect(img, static_cast<int>(cx) - 1, static_cast<int>(cy) - 1, 2, 2, C(art, "ink"));
  }
}

// Hull, turret and gun are each lit and outlined on their own, so the
// turret stands out from the hull it sits on.
void TankBody(Image& img, const Art& art) {
  Colour olive = C(art, "olive"), hi = C(art, "olive_hi"), lo = C(art, "olive_lo"), dk = C(art, "olive_dk");
  Image gun = MakeImage(88, 64);
  DrawLine(gun, 38, 13.5f, 66.5f, 4.5f, 3.6f, olive);                                       // long raised gun
  FillEllipse(gun, 49.5f, 10, 3, 2.5f, olive);                                              // fume extractor
  Bevel(gun, olive, hi, lo);
  FillPolygon(gun, {{64, 1}, {71, 1.5f}, {71.5f, 6.5f}, {65, 7.5f}}, lo);                   // muzzle brake
  Outline(gun, C(art, "ink"));
  Blit(img, gun, 0, 0);
  Image hull = MakeImage(88, 64);
  FillPolygon(hull, {{3, 30}, {6, 21}, {16, 17}, {66, 17}, {85, 24}, {85, 30}}, olive);
  Bevel(hull, olive, hi, lo);
  FillRect(hull, 3, 27, 82, 3, dk);                                                         // track guard
  for (int x = 10; x < 80; x += 9) Put(hull, x, 22, dk);                                    // bolts
  Outline(hull, C(art, "ink"));
  Blit(img, hull, 0, 0);
  Image turret = MakeImage(88, 64);
  FillPolygon(turret, {{20, 19}, {20.5f, 11}, {25, 6}, {34, 5}, {39, 9}, {40, 19}}, olive);
  FillPolygon(turret, {{37, 10}, {43, 11}, {43, 17}, {39, 18}}, olive);                     // gun mantlet
  Bevel(turret, olive, hi, lo, 2);
  FillRect(turret, 25, 2, 7, 4, lo);                                                        // hatch
  DrawLabel(turret, art, "07", 24, 11, 1, C(art, "khaki"));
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
