// The classic mode's pictures: an older, flatter look. Each is drawn at half
// size in a handful of flat colours with no outline or light, then doubled,
// so its pixels are as chunky as the simple game it imitates.
#include <cmath>

#include "pictures.h"

namespace {
Image Doubled(const Image& half, int w, int h) { return Crop(ScaleNearest(half, half.W * 2, half.H * 2), 0, 0, w, h); }
}  // namespace

// Cyan sky shows through the magenta; the bottom rows are the field's grass.
Image ClassicBackground(const Art& art) {
  Image img = MakeImage(204, 79);
  std::vector<Point> far{{0, 79}, {0, 40}, {24, 22}, {46, 36}, {70, 16}, {96, 34}, {118, 26},
                         {140, 40}, {164, 20}, {186, 34}, {204, 30}, {204, 79}};
  FillPolygon(img, far, C(art, "c_lgrey"));
  FillPolygon(img, {{70, 16}, {62, 22}, {74, 21}, {78, 23}}, C(art, "c_white"));
  FillPolygon(img, {{164, 20}, {157, 25}, {167, 24}, {171, 25}}, C(art, "c_white"));
  std::vector<Point> near{{0, 79}, {0, 50}, {30, 44}, {60, 54}, {100, 46}, {140, 56}, {176, 46}, {204, 52}, {204, 79}};
  FillPolygon(img, near, C(art, "c_lgreen"));
  FillRect(img, 0, 64, 204, 15, C(art, "c_green"));
  for (int i = 0; i < 7; ++i) {
    int x = 12 + i * 29 + (i % 2) * 7;
    FillRect(img, x, 58, 2, 7, C(art, "c_brown"));
    FillEllipse(img, x + 1, 55, 4, 5, C(art, "c_dgreen"));
  }
  FillRect(img, 120, 54, 14, 10, C(art, "c_white"));
  FillPolygon(img, {{118, 55}, {127, 48}, {136, 55}}, C(art, "c_red"));
  FillRect(img, 125, 59, 3, 5, C(art, "c_brown"));
  for (int x = 0; x < 204; x += 6) FillRect(img, x, 72, 1, 2, C(art, "c_dgreen"));
  return Doubled(img, 408, 158);
}

namespace {
// One classic frame at half size, facing right; `rotor` picks the blade's
// spread, the near tip dropping a row on alternate frames.
Image ClassicChopperHalf(const Art& art, int rotor) {
  Image img = MakeImage(43, 25);
  FillRect(img, 4, 9, 16, 3, C(art, "c_dgrey"));                        // tail boom
  FillRect(img, 2, 5, 3, 7, C(art, "c_dgrey"));                         // fin
  FillEllipse(img, 27, 13, 11, 6.5f, C(art, "c_blue"));                // cabin
  FillEllipse(img, 32, 11, 5, 3.5f, C(art, "c_lcyan"));                // window
  FillRect(img, 25, 4, 3, 4, C(art, "c_black"));                       // mast
  FillRect(img, 18, 21, 20, 1, C(art, "c_black"));                      // skid
  FillRect(img, 21, 19, 1, 2, C(art, "c_black"));
  FillRect(img, 33, 19, 1, 2, C(art, "c_black"));
  static const int spread[4] = {16, 11, 3, 11};
  int s = spread[rotor % 4];
  FillRect(img, 26 - s, 3, 2 * s + 1, 1, C(art, "c_black"));
  if (rotor % 2) FillRect(img, rotor == 1 ? 26 : 26 - s, 4, s, 1, C(art, "c_dgrey"));
  Put(img, 3, rotor % 2 ? 3 : 5, C(art, "c_black"));                    // tail rotor tip
  Put(img, 3, rotor % 2 ? 7 : 5, C(art, "c_black"));
  return img;
}
}  // namespace

Image ClassicChopperSheet(const Art& art) {
  Image sheet = MakeImage(170, 196);
  for (int r = 0; r < 4; ++r) {
    Image right = Doubled(ClassicChopperHalf(art, r), 85, 49);
    Blit(sheet, MirrorX(right), 0, r * 49);
    Blit(sheet, right, 85, r * 49);
  }
  return sheet;
}

// Three frames of a bomb wobbling as it falls.
Image ClassicBombSheet(const Art& art) {
  Image sheet = MakeImage(31, 93);
  const float tilt[3] = {-0.22f, 0.0f, 0.22f};
  for (int f = 0; f < 3; ++f) {
    Image half = MakeImage(16, 16);
    float s = std::sin(tilt[f]), c = std::cos(tilt[f]);
    auto at = [&](float x, float y) { return Point{8 + x * c - y * s, 8 + x * s + y * c}; };
    FillPolygon(half, {at(-4, -7), at(4, -7), at(2, -3), at(-2, -3)}, C(art, "c_dgrey"));
    std::vector<Point> body;
    for (int i = 0; i < 16; ++i) {
      float a = i * 3.14159265f / 8;
      body.push_back(at(3.5f * std::cos(a), 1.5f + 5 * std::sin(a)));
    }
    FillPolygon(half, body, C(art, "c_black"));
    Point glint = at(-1.5f, 0);
    Put(half, static_cast<int>(glint.X), static_cast<int>(glint.Y), C(art, "c_lgrey"));
    Blit(sheet, Doubled(half, 31, 31), 0, f * 31);
  }
  return sheet;
}

Image ClassicSoldierSheet(const Art& art) {
  Image sheet = MakeImage(29, 116);
  for (int f = 0; f < 4; ++f)
    Blit(sheet, Doubled(Map(art.Maps, "classic_soldier_" + std::to_string(f)), 29, 29), 0, f * 29);
  return sheet;
}
