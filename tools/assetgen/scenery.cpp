// The backdrop layers of the modern game: the cloud band, the summer hills,
// the snowy mountains and the two ground strips. Every one repeats side by
// side without a seam, because the game lays them end to end along the strip.
#include <algorithm>
#include <cmath>

#include "pictures.h"

namespace {
constexpr int TileW = 400, TileH = 192;

int WrapX(int x, int w) { return ((x % w) + w) % w; }

// A puffy cloud: a flat base and a row of rounded heads, drawn three times so
// that clouds crossing the tile's edges come back on the other side.
// No puff rises above `top`, so the clouds stay clear of the screen band
// where "Get Ready!" and "Paused" stand in white.
void Cloud(Image& img, const Art& art, float cx, float cy, float width, int seed, float top) {
  Colour c = C(art, "cloud");
  for (float shift : {-static_cast<float>(TileW), 0.0f, static_cast<float>(TileW)}) {
    FillEllipse(img, cx + shift, cy, width / 2, 7, c);
    int heads = 3 + static_cast<int>(Hash01(seed, 1, 11) * 3);
    for (int i = 0; i < heads; ++i) {
      float t = (i + 0.5f) / heads;
      float hx = cx + shift - width / 2 + width * t;
      float r = width * (0.16f + 0.12f * Hash01(seed, i, 12)) * (1.0f - 0.55f * std::fabs(t - 0.45f));
      r = std::min(r, (cy - top) / 1.4f);
      FillEllipse(img, hx, cy - r * 0.55f, r, r * 0.85f, c);
    }
  }
}

// Shading for a band of land below a skyline: a lit rim, and slopes that face
// the light (rising to the right) lighter than those turned away from it.
Colour SlopeTone(float slope, int depth, Colour hi, Colour base, Colour lo, float dither) {
  if (depth < 2) return hi;
  float s = slope + (dither - 0.5f) * 0.5f;
  if (depth < 14) {
    if (s < -0.35f) return hi;
    if (s > 0.35f) return lo;
  }
  return base;
}

void Land(Image& img, const float* ridge, Colour hi, Colour base, Colour lo, int seed) {
  for (int x = 0; x < img.W; ++x) {
    float slope = ridge[WrapX(x + 1, img.W)] - ridge[WrapX(x - 1, img.W)];
    for (int y = static_cast<int>(std::ceil(ridge[x])); y < img.H; ++y)
      Put(img, x, y, SlopeTone(slope, y - static_cast<int>(std::ceil(ridge[x])), hi, base, lo, Hash01(x, y, seed)));
  }
}

void RoundTree(Image& img, const Art& art, float x, float ground, float size) {
  const Colour leaves[4] = {C(art, "leaf_hi"), C(art, "leaf"), C(art, "leaf_lo"), C(art, "leaf_lo")};
  for (float shift : {-static_cast<float>(TileW), 0.0f, static_cast<float>(TileW)}) {
    FillRect(img, static_cast<int>(x + shift) - 1, static_cast<int>(ground - size * 0.9f), 3,
             static_cast<int>(size * 0.9f) + 3, C(art, "earth_lo"));
    ShadedEllipse(img, x + shift, ground - size * 1.3f, size * 0.8f, size, leaves);
  }
}

void PineTree(Image& img, const Art& art, float x, float ground, float size) {
  for (float shift : {-static_cast<float>(TileW), 0.0f, static_cast<float>(TileW)}) {
    float px = x + shift;
    FillRect(img, static_cast<int>(px) - 1, static_cast<int>(ground - 3), 2, 5, C(art, "earth_lo"));
    for (int tier = 0; tier < 3; ++tier) {
      float base = ground - 2 - tier * size * 0.45f, half = size * (0.5f - tier * 0.12f);
      FillPolygon(img, {{px, base - size * 0.6f}, {px + half, base}, {px - half, base}}, C(art, "pine"));
      FillPolygon(img, {{px, base - size * 0.6f}, {px + half, base}, {px + 0.5f, base}}, C(art, "pine_lo"));
      FillPolygon(img, {{px, base - size * 0.6f}, {px - half * 0.45f, base - size * 0.33f}, {px + 0.5f, base - size * 0.36f}},
                  C(art, "snow"));
    }
  }
}
}  // namespace

// The layer is drawn 224 pixels down the screen; the big centre texts take
// the screen's rows 220 to 268, so the clouds begin below row 48 of the tile
// and drift low over the hills and between the peaks.
Image CloudTile(const Art& art) {
  Image img = MakeImage(TileW, TileH);
  const float top = 48;
  for (int i = 0; i < 6; ++i) {
    float cx = i * (TileW / 6.0f) + Hash01(i, 0, 21) * 30;
    float cy = 76 + Hash01(i, 1, 21) * 16;
    float w = 46 + Hash01(i, 2, 21) * 48;
    Cloud(img, art, cx, cy, w, i, top);
  }
  Bevel(img, C(art, "cloud"), C(art, "white"), C(art, "cloud_shade"), 2, true);
  Outline(img, C(art, "cloud_dark"), true);
  return img;
}

Image HillsTile(const Art& art) {
  Image img = MakeImage(TileW, TileH);
  float far[TileW], near[TileW];
  for (int x = 0; x < TileW; ++x) {
    // Whole waves per tile keep the rolling shape seamless; noise roughens it.
    float t = 6.2831853f * x / TileW;
    far[x] = 62 + 20 * std::sin(2 * t + 0.7f) + 10 * std::sin(3 * t + 2.1f) + 26 * (Fbm1(static_cast<float>(x), TileW, 5, 4, 31) - 0.5f);
    near[x] = 118 + 12 * std::sin(3 * t + 1.3f) + 8 * std::sin(5 * t) + 22 * (Fbm1(static_cast<float>(x), TileW, 6, 4, 37) - 0.5f);
  }
  Land(img, far, C(art, "hill_far_hi"), C(art, "hill_far"), C(art, "hill_far_lo"), 41);
  for (int i = 0; i < 7; ++i) {
    float x = i * (TileW / 7.0f) + Hash01(i, 3, 43) * 40;
    int gx = WrapX(static_cast<int>(x), TileW);
    if (Hash01(i, 4, 43) < 0.8f) RoundTree(img, art, x, far[gx] + 2, 5 + Hash01(i, 5, 43) * 3);
  }
  Land(img, near, C(art, "grass_hi"), C(art, "grass"), C(art, "grass_lo"), 47);
  for (int i = 0; i < 9; ++i) {
    float x = i * (TileW / 9.0f) + Hash01(i, 6, 53) * 25;
    int gx = WrapX(static_cast<int>(x), TileW);
    RoundTree(img, art, x, near[gx] + 3, 6 + Hash01(i, 7, 53) * 5);
    if (Hash01(i, 8, 53) < 0.5f) RoundTree(img, art, x + 9, near[WrapX(gx + 9, TileW)] + 4, 4 + Hash01(i, 9, 53) * 2);
  }
  // Hedgerows between the fields, following the lie of the land.
  for (int x = 0; x < TileW; ++x)
    for (int row : {20, 44}) {
      int y = static_cast<int>(near[x] + row + 4 * std::sin(6.2831853f * x / TileW * 4));
      if (Hash01(x / 2, row, 59) < 0.85f) Put(img, x, y, C(art, "leaf_lo"));
      if (Hash01(x, row, 61) < 0.45f) Put(img, x, y - 1, C(art, "leaf"));
    }
  Outline(img, C(art, "grass_dk"), true);
  return img;
}

Image MountainsTile(const Art& art) {
  Image img = MakeImage(TileW, TileH);
  struct Peak { float X, Top, Slope; };
  const Peak peaks[5] = {{30, 34, 1.25f}, {112, 62, 1.0f}, {196, 16, 1.15f}, {278, 50, 1.35f}, {348, 30, 1.05f}};
  float ridge[TileW];
  for (int x = 0; x < TileW; ++x) {
    ridge[x] = 1e9f;
    for (int p = 0; p < 5; ++p) {
      float dx = std::fabs(x - peaks[p].X);
      dx = std::min(dx, TileW - dx);
      float y = peaks[p].Top + dx * peaks[p].Slope;
      ridge[x] = std::min(ridge[x], y);
    }
    ridge[x] += 7 * (Fbm1(static_cast<float>(x), TileW, 25, 3, 61) - 0.5f);
  }
  // Which face of which peak a point of the rock band shows. The edge
  // between the lit west face and the shaded east face wanders more the
  // deeper it runs below the ridge, so no face ends in a straight column.
  auto litFaceAt = [&](float x) {
    float bestY = 1e9f, bestFrom = 0;
    for (const Peak& peak : peaks) {
      float from = x - peak.X;
      from -= TileW * std::round(from / TileW);
      float y = peak.Top + std::fabs(from) * peak.Slope;
      if (y < bestY) bestY = y, bestFrom = from;
    }
    return bestFrom < 0;  // the west face looks into the light
  };
  const Colour tones[4] = {C(art, "rock_dk"), C(art, "rock_lo"), C(art, "rock"), C(art, "rock_hi")};
  for (int x = 0; x < TileW; ++x) {
    float snowLine = 74 + 22 * Fbm1(static_cast<float>(x), TileW, 10, 3, 67);
    for (int y = static_cast<int>(std::ceil(ridge[x])); y < TileH; ++y) {
      float depth = y - ridge[x];
      bool snow = y < snowLine - 6 * Hash01(x, y, 71);
      float wander = (Fbm2(static_cast<float>(x), static_cast<float>(y), TileW, 10, 3, 77) - 0.5f) * std::min(depth, 70.0f);
      bool litFace = litFaceAt(x + wander);
      Colour c;
      if (snow) {
        c = litFace ? C(art, "snow") : C(art, "snow_shade");
      } else {
        // The faces' light fades into the rock's own texture further down:
        // ledges (strata) across, boulders and cracks, a fine grain.
        float fade = std::clamp((depth - 20) / 60.0f, 0.0f, 0.75f);
        float light = (litFace ? 0.5f : -0.5f) * (1 - fade);
        float strata = Fbm2(static_cast<float>(x), y * 3.0f, TileW, 20, 3, 73) - 0.5f;
        float blocks = Fbm2(static_cast<float>(x), static_cast<float>(y), TileW, 24, 2, 79) - 0.5f;
        float b = 1.5f + light * 1.6f + strata * 2.2f + blocks * 1.4f + (Hash01(x, y, 81) - 0.5f) * 0.5f;
        c = tones[std::clamp(static_cast<int>(std::floor(b + 0.5f)), 0, 3)];
        if (Fbm2(x * 3.0f, static_cast<float>(y), TileW, 16, 2, 75) > 0.74f) c = litFace ? C(art, "snow_shade") : C(art, "snow_deep");
      }
      Put(img, x, y, c);
    }
  }
  Outline(img, C(art, "rock_dk"), true);
  float hill[TileW];
  for (int x = 0; x < TileW; ++x) hill[x] = 122 + 30 * Fbm1(static_cast<float>(x), TileW, 4, 3, 79);
  Land(img, hill, C(art, "white"), C(art, "snow"), C(art, "snow_shade"), 83);
  for (int i = 0; i < 16; ++i) {
    float x = i * (TileW / 16.0f) + Hash01(i, 0, 89) * 18;
    PineTree(img, art, x, hill[WrapX(static_cast<int>(x), TileW)] + 4 + Hash01(i, 1, 89) * 10, 10 + Hash01(i, 2, 89) * 8);
  }
  for (int x = 0; x < TileW; ++x)
    for (int y = 160; y < TileH; ++y)
      if (Get(img, x, y) == C(art, "snow") && Hash01(x, y, 97) < 0.05f) Put(img, x, y, C(art, "snow_deep"));
  return img;
}

Image GrassGround(const Art& art) {
  const int w = 64, h = 32;
  Image img = MakeImage(w, h);
  for (int x = 0; x < w; ++x) {
    int grass = 6 + static_cast<int>(4 * Fbm1(static_cast<float>(x), w, 8, 2, 101)) + (Hash01(x, 0, 103) < 0.3f ? 2 : 0);
    for (int y = 0; y < h; ++y) {
      Colour c;
      if (y == 0) c = C(art, "grass_hi");
      else if (y < grass) c = Hash01(x, y, 107) < 0.18f ? C(art, "grass_hi") : (y >= grass - 2 ? C(art, "grass_lo") : C(art, "grass"));
      else if (y == grass) c = C(art, "grass_dk");
      else {
        float n = Fbm2(static_cast<float>(x), static_cast<float>(y) * 2.5f, w, 4, 3, 109);
        c = n > 0.62f ? C(art, "earth_hi") : n > 0.4f ? C(art, "earth") : C(art, "earth_lo");
        if (y > 26 && Hash01(x, y, 113) < 0.5f) c = C(art, "earth_dk");
      }
      Put(img, x, y, c);
    }
  }
  for (int i = 0; i < 7; ++i) {  // pebbles, wrapped across the edge
    int px = static_cast<int>(Hash01(i, 0, 127) * w), py = 15 + static_cast<int>(Hash01(i, 1, 127) * 11);
    for (int dx = 0; dx < 3; ++dx) {
      Put(img, WrapX(px + dx, w), py, dx == 0 ? C(art, "rock_hi") : C(art, "rock"));
      Put(img, WrapX(px + dx, w), py + 1, C(art, "rock_lo"));
    }
  }
  return img;
}

Image SnowGround(const Art& art) {
  const int w = 64, h = 32;
  Image img = MakeImage(w, h);
  for (int x = 0; x < w; ++x) {
    int depth = 13 + static_cast<int>(6 * Fbm1(static_cast<float>(x), w, 4, 3, 131));
    for (int y = 0; y < h; ++y) {
      Colour c;
      if (y < 2) c = C(art, "white");
      else if (y < depth - 3) c = C(art, "snow");
      else if (y < depth) c = C(art, "snow_shade");
      else if (y == depth) c = C(art, "snow_deep");
      else {
        float n = Fbm2(static_cast<float>(x), static_cast<float>(y) * 2, w, 4, 3, 137);
        c = n > 0.58f ? C(art, "rock") : n > 0.4f ? C(art, "rock_lo") : C(art, "rock_dk");
        if (Hash01(x, y, 139) < 0.06f) c = C(art, "snow_shade");
      }
      if (y >= 2 && y < depth - 3 && Hash01(x, y, 149) < 0.03f) c = C(art, "white");
      Put(img, x, y, c);
    }
  }
  return img;
}
