// Noise, lit balls and painted lettering shared by the pictures.
#include <cmath>
#include <stdexcept>

#include "pictures.h"

static uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// The shift keeps the top 24 bits, which a float holds exactly, so the result stays below 1;
// converting all 32 bits could round up to 1.
float Hash01(int x, int y, int seed) {
  return static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(seed)) >> 8) /
         16777216.0f;
}

// C++ % keeps the sign of v, hence the added period: with period 4, -1 gives -1, then 3. The
// period must be above zero.
static int Wrap(int v, int period) { return ((v % period) + period) % period; }
static float Smooth(float t) { return t * t * (3 - 2 * t); }

float Noise1(float x, int period, int seed) {
  int i = static_cast<int>(std::floor(x));
  float t = Smooth(x - i);
  float a = Hash01(Wrap(i, period), 0, seed), b = Hash01(Wrap(i + 1, period), 0, seed);
  return a + (b - a) * t;
}

// Blends the hashes of four cell corners. Only the column wraps at the period, so the field
// repeats sideways but not downwards.
static float Noise2(float x, float y, int period, int seed) {
  int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
  float tx = Smooth(x - i), ty = Smooth(y - j);
  int i0 = Wrap(i, period), i1 = Wrap(i + 1, period);
  float a = Hash01(i0, j, seed), b = Hash01(i1, j, seed);
  float c = Hash01(i0, j + 1, seed), d = Hash01(i1, j + 1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Octaves double their cell count, so every octave repeats over the width
// and the sum tiles without a seam.
float Fbm1(float x, int width, int cells, int octaves, int seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    int c = cells << o;
    sum += amp * Noise1(x / width * c, c, seed + o * 101);
    norm += amp;
    amp *= 0.5f;
  }
  // Dividing by the summed weights (1.75 for three octaves) keeps the result between 0 and 1; with
  // no octaves it would be 0/0.
  return sum / norm;
}

float Fbm2(float x, float y, int width, int cells, int octaves, int seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    int c = cells << o;
    float scale = static_cast<float>(c) / width;
    sum += amp * Noise2(x * scale, y * scale, c, seed + o * 101);
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

void ShadedEllipse(Image& img, float cx, float cy, float rx, float ry, const Colour tones[4]) {
  // Nearly a unit vector pointing up, left and out of the picture, so lit is close to the cosine
  // of the angle between surface and light.
  const float lx = -0.55f, ly = -0.6f, lz = 0.58f;
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      float r2 = dx * dx + dy * dy;
      if (r2 > 1.0f) continue;
      float dz = std::sqrt(1.0f - r2);
      float lit = dx * lx + dy * ly + dz * lz;
      // Tones run from the lit side to the shadow: at the centre lit is 0.58, which picks tone 1.
      int tone = lit > 0.78f ? 0 : lit > 0.35f ? 1 : lit > 0.0f ? 2 : 3;
      Put(img, x, y, tones[tone]);
    }
}

static std::string GlyphName(char ch) {
  if (ch == '-') return "glyph_dash";
  if (ch == '.') return "glyph_dot";
  return std::string("glyph_") + ch;
}

int LabelWidth(const std::string& text, int scale) {
  // Each character advances four columns, less the gap after the last: "SUPPLY" at scale 1 is 6 *
  // 4 - 1 = 23 wide.
  return text.empty() ? 0 : (static_cast<int>(text.size()) * 4 - 1) * scale;
}

void DrawLabel(Image& img, const Art& art, const std::string& text, int x, int y, int scale, Colour ink) {
  for (char ch : text) {
    if (ch != ' ') {
      const Image& g = Map(art.Maps, GlyphName(ch));
      for (int gy = 0; gy < g.H; ++gy)
        for (int gx = 0; gx < g.W; ++gx)
          if (Opaque(Get(g, gx, gy))) FillRect(img, x + gx * scale, y + gy * scale, scale, scale, ink);
    }
    x += 4 * scale;
  }
}
