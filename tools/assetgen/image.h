// Pictures for the game's archives: a plain pixel buffer, the drawing
// primitives every sprite is built from, and the BMP/PNG writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Colours are 0xAARRGGBB; alpha 0 is see-through (magenta in a BMP).
using Colour = uint32_t;
inline constexpr Colour Clear = 0x00000000;

struct Image {
  int W = 0, H = 0;
  std::vector<Colour> Px;
};

struct Point {
  float X, Y;
};

Image MakeImage(int w, int h, Colour fill = Clear);
inline bool Inside(const Image& img, int x, int y) { return x >= 0 && y >= 0 && x < img.W && y < img.H; }
inline Colour Get(const Image& img, int x, int y) { return Inside(img, x, y) ? img.Px[y * img.W + x] : Clear; }
inline bool Opaque(Colour c) { return (c >> 24) >= 128; }
void Put(Image& img, int x, int y, Colour c);

Colour Rgb(int r, int g, int b, int a = 255);
int Red(Colour c);
int Green(Colour c);
int Blue(Colour c);
int Alpha(Colour c);
Colour Mix(Colour a, Colour b, float t);
Colour Scale(Colour c, float f);

void FillRect(Image& img, int x, int y, int w, int h, Colour c);
void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Colour c);
void FillPolygon(Image& img, const std::vector<Point>& pts, Colour c);
void DrawLine(Image& img, float x0, float y0, float x1, float y1, float width, Colour c);

// Lights a flat-coloured part from the upper left: pixels of exactly `part`
// whose upper-left neighbour lies outside the part take `light`, those whose
// lower-right neighbour lies outside take `dark`.
// `wrap` treats the picture as a tile whose left and right edges meet.
void Bevel(Image& img, Colour part, Colour light, Colour dark, int depth = 1, bool wrap = false);
// A one-pixel outline around everything opaque, drawn on the clear pixels
// that touch it (four-neighbourhood).
void Outline(Image& img, Colour ink, bool wrap = false);
// Any pixel of one colour becomes another (used to re-colour shared parts).
void Recolour(Image& img, Colour from, Colour to);

void Blit(Image& dst, const Image& src, int dx, int dy);
void BlitRegion(Image& dst, const Image& src, int sx, int sy, int w, int h, int dx, int dy);
Image Crop(const Image& src, int x, int y, int w, int h);
Image MirrorX(const Image& src);
Image ScaleNearest(const Image& src, int w, int h);

void SaveBmp(const Image& img, const std::string& path);   // 24-bit, magenta key
void SavePng(const Image& img, const std::string& path);   // with alpha
