// Pixel buffer, drawing primitives and file writers shared by every picture.
#include "image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

// Pictures are row-major vectors of 0xAARRGGBB pixels. Shapes, lines and copies set pixels through
// Put, which drops whatever falls outside, and reads go through Get, which answers clear there, so
// callers may work partly off the edge. Bevel and Outline judge neighbours on a copy taken at
// entry, while Recolour edits in place. The two writers turn a finished buffer into a BMP, where
// see-through becomes magenta, or a PNG that keeps alpha.
Image MakeImage(int w, int h, Colour fill) {
  Image img;
  img.W = w;
  img.H = h;
  img.Px.assign(static_cast<size_t>(w) * h, fill);
  return img;
}

void Put(Image& img, int x, int y, Colour c) {
  if (Inside(img, x, y)) img.Px[y * img.W + x] = c;
}

Colour Rgb(int r, int g, int b, int a) {
  // Clamping before the shifts keeps a channel from spilling into its neighbour: red 200 scaled by
  // 1.5 is 300 and is stored as 255.
  auto k = [](int v) { return static_cast<Colour>(std::clamp(v, 0, 255)); };
  return (k(a) << 24) | (k(r) << 16) | (k(g) << 8) | k(b);
}
int Red(Colour c) { return (c >> 16) & 255; }
int Green(Colour c) { return (c >> 8) & 255; }
int Blue(Colour c) { return c & 255; }
int Alpha(Colour c) { return (c >> 24) & 255; }

Colour Mix(Colour a, Colour b, float t) {
  // At t 0 this gives a, at t 1 it gives b; 100 towards 200 at 0.25 gives 125. A t outside 0..1
  // extrapolates until Rgb clamps it.
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return Rgb(m(Red(a), Red(b)), m(Green(a), Green(b)), m(Blue(a), Blue(b)), m(Alpha(a), Alpha(b)));
}

Colour Scale(Colour c, float f) {
  auto s = [f](int v) { return static_cast<int>(std::lround(v * f)); };
  // Alpha passes through unscaled, so darkening a colour does not make it see-through.
  return Rgb(s(Red(c)), s(Green(c)), s(Blue(c)), Alpha(c));
}

void FillRect(Image& img, int x, int y, int w, int h, Colour c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Put(img, i, j, c);
}

void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Colour c) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      // Testing pixel centres keeps the shape symmetrical: centre 2 with radius 2 spans columns 0
      // to 3.
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) Put(img, x, y, c);
    }
}

// Scanline fill sampling pixel centres, even-odd rule.
void FillPolygon(Image& img, const std::vector<Point>& pts, Colour c) {
  if (pts.size() < 3) return;
  float top = pts[0].Y, bottom = pts[0].Y;
  for (const Point& p : pts) top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
  for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
    float sy = y + 0.5f;
    std::vector<float> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      Point a = pts[i], b = pts[(i + 1) % pts.size()];
      // Each edge counts at its upper end but not at its lower one, so a corner shared by two
      // edges is not counted twice where the outline passes through it. Horizontal edges fail both
      // tests, which also keeps the division away from zero.
      if ((a.Y <= sy && b.Y > sy) || (b.Y <= sy && a.Y > sy)) xs.push_back(a.X + (sy - a.Y) / (b.Y - a.Y) * (b.X - a.X));
    }
    std::sort(xs.begin(), xs.end());
    // Crossings pair up as enter and leave. A pixel is filled if its centre lies from the left
    // crossing up to, but not on, the right one: 2.5 and 5.5 fill columns 2, 3 and 4.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5f)); x + 0.5f < xs[i + 1]; ++x) Put(img, x, y, c);
  }
}

void DrawLine(Image& img, float x0, float y0, float x1, float y1, float width, Colour c) {
  float len = std::hypot(x1 - x0, y1 - y0);
  // Steps of at most half a pixel leave no gaps. The minimum of one keeps the division for t valid
  // when both ends coincide.
  int steps = std::max(1, static_cast<int>(std::ceil(len * 2)));
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
    // A disc this thin can miss every pixel centre, so thin lines plot the pixel under each step
    // instead.
    if (width <= 1.0f)
      Put(img, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), c);
    else
      FillEllipse(img, x, y, width / 2, width / 2, c);
  }
}

// The remainder of a negative number is negative in C++, hence the second one: column -1 of a
// 400-wide tile becomes 399.
static int Column(const Image& img, int x, bool wrap) { return wrap ? ((x % img.W) + img.W) % img.W : x; }

void Bevel(Image& img, Colour part, Colour light, Colour dark, int depth, bool wrap) {
  // Neighbours are judged on the copy, because a pixel already relit no longer equals `part` and
  // would look like an edge to the next one.
  Image src = img;
  auto in = [&](int x, int y) { return Get(src, Column(src, x, wrap), y) == part; };
  for (int y = 0; y < img.H; ++y)
    for (int x = 0; x < img.W; ++x) {
      if (!in(x, y)) continue;
      bool lit = false, shaded = false;
      for (int d = 1; d <= depth; ++d) {
        if (!in(x - d, y) || !in(x, y - d)) lit = true;
        if (!in(x + d, y) || !in(x, y + d)) shaded = true;
      }
      // Dark wins where both apply, so a part one pixel thick turns wholly dark.
      if (shaded) Put(img, x, y, dark);
      else if (lit) Put(img, x, y, light);
    }
}

void Outline(Image& img, Colour ink, bool wrap) {
  // Without the copy, fresh ink would count as opaque and be outlined in turn, spreading across
  // the picture.
  Image src = img;
  for (int y = 0; y < img.H; ++y)
    for (int x = 0; x < img.W; ++x) {
      if (Opaque(Get(src, x, y))) continue;
      if (Opaque(Get(src, Column(src, x - 1, wrap), y)) || Opaque(Get(src, Column(src, x + 1, wrap), y)) ||
          Opaque(Get(src, x, y - 1)) || Opaque(Get(src, x, y + 1)))
        Put(img, x, y, ink);
    }
}

// The match covers all 32 bits, alpha included. Successive calls see each other's results, so a
// colour made by one call changes again if a later call names it as `from`.
void Recolour(Image& img, Colour from, Colour to) {
  for (Colour& c : img.Px)
    if (c == from) c = to;
}

void Blit(Image& dst, const Image& src, int dx, int dy) { BlitRegion(dst, src, 0, 0, src.W, src.H, dx, dy); }

void BlitRegion(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Colour c = Get(src, sx + x, sy + y);
      // Clear pixels leave the destination showing. Opaque ones replace it outright, with no
      // blending.
      if (Opaque(c)) Put(dst, dx + x, dy + y, c);
    }
}

Image Crop(const Image& src, int x, int y, int w, int h) {
  Image out = MakeImage(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) Put(out, i, j, Get(src, x + i, y + j));
  return out;
}

Image MirrorX(const Image& src) {
  Image out = MakeImage(src.W, src.H);
  for (int y = 0; y < src.H; ++y)
    for (int x = 0; x < src.W; ++x) Put(out, src.W - 1 - x, y, Get(src, x, y));
  return out;
}

// Integer division picks the source pixel: widening 4 columns to 8 reads 0, 0, 1, 1, 2, 2, 3, 3.
Image ScaleNearest(const Image& src, int w, int h) {
  Image out = MakeImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put(out, x, y, Get(src, x * src.W / w, y * src.H / h));
  return out;
}

static void WriteLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Bottom-up rows padded to four bytes. An opaque pixel that happens to be
// exact magenta is nudged one step so it never turns see-through by accident.
void SaveBmp(const Image& img, const std::string& path) {
  // Rounds the row up to a multiple of four: 5 pixels take 15 bytes and a stride of 16.
  int stride = (img.W * 3 + 3) & ~3;
  uint32_t dataSize = static_cast<uint32_t>(stride) * img.H;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // The 54 bytes are the 14-byte file header plus the 40-byte info header, after which the pixels
  // start.
  WriteLe(out, 54 + dataSize, 4);
  WriteLe(out, 0, 4);
  WriteLe(out, 54, 4);
  WriteLe(out, 40, 4);
  WriteLe(out, img.W, 4);
  WriteLe(out, img.H, 4);
  WriteLe(out, 1, 2);
  WriteLe(out, 24, 2);
  WriteLe(out, 0, 4);
  WriteLe(out, dataSize, 4);
  WriteLe(out, 2835, 4);
  WriteLe(out, 2835, 4);
  WriteLe(out, 0, 4);
  WriteLe(out, 0, 4);
  for (int y = img.H - 1; y >= 0; --y) {
    for (int x = 0; x < img.W; ++x) {
      Colour c = Get(img, x, y);
      int r = 255, g = 0, b = 255;
      if (Opaque(c)) {
        r = Red(c), g = Green(c), b = Blue(c);
        if (r == 255 && g == 0 && b == 255) r = 254;
      }
      out.push_back(static_cast<uint8_t>(b));
      out.push_back(static_cast<uint8_t>(g));
      out.push_back(static_cast<uint8_t>(r));
    }
    for (int p = img.W * 3; p < stride; ++p) out.push_back(0);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  size_t written = std::fwrite(out.data(), 1, out.size(), f);
  // fclose runs first, so the file is closed even after a short write, and a failure while
  // flushing is caught too.
  if (std::fclose(f) != 0 || written != out.size()) throw std::runtime_error("cannot write " + path);
}

void SavePng(const Image& img, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.W, img.H, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) throw std::runtime_error(SDL_GetError());
  // Rows are found through the pitch, which may exceed four bytes times the width. The surface
  // format matches the Colour layout, so pixels copy unchanged.
  for (int y = 0; y < img.H; ++y)
    for (int x = 0; x < img.W; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = Get(img, x, y);
  int rc = IMG_SavePNG(s, path.c_str());
  // Freed before the result is checked, so the throw does not leak the surface.
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("cannot write " + path);
}
