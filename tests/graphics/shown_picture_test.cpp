// The window picture's arithmetic against what SDL itself showed before:
// the ramp's tables against its colour modulation, the stretch against its
// nearest-pixel scaling, and the changed tiles against a plain comparison.
#include "graphics/shown_picture.h"

#include "graphics/gamma.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct OwnedPlane {
  std::vector<uint32_t> Pixels;
  PixelPlane Plane;
  OwnedPlane(int32_t w, int32_t h, int32_t pitch = 0) : Pixels(size_t(pitch > 0 ? pitch : w) * h, 0) {
    Plane = {Pixels.data(), pitch > 0 ? pitch : w, w, h};
  }
};

uint32_t Noise(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed;
}

// Every level under every top level, through SDL's own modulated copy.
TEST(ShownPicture, ShadeTablesGiveTheLevelsOfTheRenderersModulation) {
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_TRUE(from && to);
  auto* in = static_cast<uint32_t*>(from->pixels);
  for (uint32_t i = 0; i < 256; ++i) in[i] = 0xFF000000u | i << 16 | (255 - i) << 8 | i;
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  uint8_t tables[3][256];
  for (int top = 0; top < 256; ++top) {
    uint8_t r = uint8_t(top), g = uint8_t(255 - top), b = uint8_t(top / 2);
    SDL_SetSurfaceColorMod(from, r, g, b);
    SDL_BlitSurface(from, nullptr, to, nullptr);
    MakeShadeTables(r, g, b, tables);
    const auto* out = static_cast<const uint32_t*>(to->pixels);
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t ours = uint32_t(tables[0][i]) << 16 | uint32_t(tables[1][255 - i]) << 8 | tables[2][i];
      ASSERT_EQ(out[i] & 0xFFFFFF, ours) << "top " << top << " level " << i;
    }
  }
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
}

// A stretch of the whole picture, or of it tile by tile in any order,
// gives SDL's scaled copy pixel for pixel: whole multiples, the fractional
// full-screen fits and an odd window.
TEST(ShownPicture, StretchMatchesTheRenderersNearestScaling) {
  const int32_t sizes[][2] = {{640, 480}, {1280, 960}, {1440, 1080}, {2880, 2160}, {1000, 750}, {1917, 1438}};
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(picture);
  uint32_t seed = 7;
  auto* pixels = static_cast<uint32_t*>(picture->pixels);
  for (int i = 0; i < 640 * 480; ++i) pixels[i] = 0xFF000000u | (Noise(seed) >> 8);
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
  PixelPlane source = {pixels, picture->pitch / 4, 640, 480};
  for (const auto& size : sizes) {
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, size[0] + 6, size[1] + 4, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Rect dest = {3, 2, size[0], size[1]};
    SDL_BlitScaled(picture, nullptr, expected, &dest);
    OwnedPlane window(size[0] + 6, size[1] + 4);
    AxisMap xs = MapAxis(640, size[0]), ys = MapAxis(480, size[1]);
    // Bottom-right tiles first, so no tile leans on one drawn before it.
    for (int32_t top = 480 - kTileSize; top >= 0; top -= kTileSize)
      for (int32_t left = 640 - kTileSize; left >= 0; left -= kTileSize)
        StretchArea(source, xs, ys, window.Plane, 3, 2, {left, top, left + kTileSize, top + kTileSize});
    const auto* want = static_cast<const uint32_t*>(expected->pixels);
    int32_t wrong = 0;
    for (int32_t y = 0; y < size[1] + 4; ++y)
      for (int32_t x = 0; x < size[0] + 6; ++x)
        wrong += (want[size_t(y) * expected->pitch / 4 + x] & 0xFFFFFF) != (window.Pixels[size_t(y) * (size[0] + 6) + x] & 0xFFFFFF);
    EXPECT_EQ(wrong, 0) << size[0] << " x " << size[1];
    EXPECT_EQ(xs.FirstShown[640], size[0]);
    SDL_FreeSurface(expected);
  }
  SDL_FreeSurface(picture);
}

TEST(ShownPicture, StretchedTileCoversOnlyTheWindowPixelsItShows) {
  AxisMap xs = MapAxis(640, 1440), ys = MapAxis(480, 1080);
  OwnedPlane shaded(640, 480), window(1920, 1080);
  Rect covered = StretchArea(shaded.Plane, xs, ys, window.Plane, 240, 0, {16, 32, 48, 48});
  for (int32_t x = covered.Left - 240; x < covered.Right - 240; ++x) {
    EXPECT_GE(xs.SourceOf[size_t(x)], 16);
    EXPECT_LT(xs.SourceOf[size_t(x)], 48);
  }
  EXPECT_LT(xs.SourceOf[size_t(covered.Left - 240 - 1)], 16);
  EXPECT_GE(xs.SourceOf[size_t(covered.Right - 240)], 48);
  EXPECT_LT(ys.SourceOf[size_t(covered.Top - 1)], 32);
  EXPECT_GE(ys.SourceOf[size_t(covered.Bottom)], 48);
}

// A single changed pixel anywhere, in the last partial tile too, is found
// and taken; an unchanged picture gives nothing to send.
TEST(ShownPicture, ChangedTilesFindEveryChangeAndOnlyThose) {
  const int32_t w = 100, h = 40;  // tiles of 16 leave partial ones at the edges
  OwnedPlane drawn(w, h, 128), kept(w, h, 112);
  std::vector<uint8_t> changed;
  EXPECT_EQ(TakeChangedTiles(drawn.Plane, kept.Plane, changed, false), 0);
  EXPECT_EQ(TakeChangedTiles(drawn.Plane, kept.Plane, changed, true), 7 * 3);
  const int32_t spots[][2] = {{0, 0}, {99, 39}, {16, 15}, {63, 20}, {96, 0}};
  for (const auto& spot : spots) {
    drawn.Pixels[size_t(spot[1]) * 128 + size_t(spot[0])] ^= 0x00010000u;
    ASSERT_EQ(TakeChangedTiles(drawn.Plane, kept.Plane, changed, false), 1) << spot[0] << "," << spot[1];
    EXPECT_EQ(changed[size_t(spot[1] / 16) * 7 + size_t(spot[0] / 16)], 1);
    EXPECT_EQ(TakeChangedTiles(drawn.Plane, kept.Plane, changed, false), 0) << "taken into the kept picture";
  }
  // Outside the picture's width (the pitch's slack) is not the picture.
  drawn.Pixels[120] = 0xFFFFFFFFu;
  EXPECT_EQ(TakeChangedTiles(drawn.Plane, kept.Plane, changed, false), 0);
}

// The areas cover every changed tile once and nothing else, partial tiles
// at the edges cut to the picture; runs spanning the same columns in rows
// of tiles one under another become one area.
TEST(ShownPicture, ChangedAreasCoverExactlyTheChangedTiles) {
  const int32_t w = 100, h = 70, across = 7, down = 5;
  uint32_t seed = 3;
  for (int pattern = 0; pattern < 200; ++pattern) {
    std::vector<uint8_t> changed(size_t(across * down));
    for (uint8_t& tile : changed) tile = (Noise(seed) >> 28) < uint32_t(pattern % 16);
    std::vector<int> covered(size_t(w * h), 0);
    for (const Rect& area : ChangedAreas(changed, w, h)) {
      ASSERT_TRUE(area.Left >= 0 && area.Top >= 0 && area.Right <= w && area.Bottom <= h && area.Left < area.Right &&
                  area.Top < area.Bottom);
      for (int32_t y = area.Top; y < area.Bottom; ++y)
        for (int32_t x = area.Left; x < area.Right; ++x) ++covered[size_t(y * w + x)];
    }
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        ASSERT_EQ(covered[size_t(y * w + x)], changed[size_t(y / 16 * across + x / 16)]) << x << "," << y;
  }
  std::vector<uint8_t> column(size_t(across * down), 0);
  for (int32_t ty = 0; ty < down; ++ty) column[size_t(ty * across + 2)] = column[size_t(ty * across + 3)] = 1;
  column[size_t(4 * across + 6)] = 1;
  std::vector<Rect> areas = ChangedAreas(column, w, h);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_TRUE(areas[0].Left == 32 && areas[0].Top == 0 && areas[0].Right == 64 && areas[0].Bottom == 70);
  EXPECT_TRUE(areas[1].Left == 96 && areas[1].Top == 64 && areas[1].Right == 100 && areas[1].Bottom == 70);
}

// The canvas takes the same levels as the window, byte by byte red, green,
// blue and an opaque alpha.
TEST(ShownPicture, CanvasLayoutHoldsTheWindowsLevelsInItsByteOrder) {
  uint8_t tables[3][256];
  for (int i = 0; i < 256; ++i) {
    tables[0][i] = uint8_t(i / 2);
    tables[1][i] = uint8_t(255 - i);
    tables[2][i] = uint8_t(i * 3 / 4);
  }
  OwnedPlane from(64, 2), window(64, 2), canvas(64, 2);
  uint32_t seed = 11;
  for (uint32_t& p : from.Pixels) p = Noise(seed);
  ShadeArea(from.Plane, window.Plane, {0, 0, 64, 2}, tables);
  ShadeArea(from.Plane, canvas.Plane, {0, 0, 64, 2}, tables, ShadedLayout::Canvas);
  for (size_t i = 0; i < from.Pixels.size(); ++i) {
    uint8_t bytes[4];
    std::memcpy(bytes, &canvas.Pixels[i], 4);
    uint32_t p = window.Pixels[i];
    EXPECT_EQ(bytes[0], uint8_t(p >> 16));
    EXPECT_EQ(bytes[1], uint8_t(p >> 8));
    EXPECT_EQ(bytes[2], uint8_t(p));
    EXPECT_EQ(bytes[3], 255);
  }
}

// Whatever the brightness of the game's fades and its option, the canvas
// gets the ramp's own levels: by lines where the channels have them (full
// brightness and the display's own ramp always do), else by the levels.
TEST(ShownPicture, CanvasShadeGivesTheRampsLevels) {
  auto shadeOf = [](const uint8_t levels[3][256]) {
    CanvasShade shade;
    MakeCanvasShade(levels, shade);
    std::vector<uint32_t> from(256), to(256);
    for (uint32_t i = 0; i < 256; ++i) from[i] = 0xFF000000u | i << 16 | (255 - i) << 8 | (i * 7 & 0xFF);
    ShadeForCanvas(from.data(), to.data(), 256, shade);
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t want = 0xFF000000u | uint32_t(levels[2][i * 7 & 0xFF]) << 16 | uint32_t(levels[1][255 - i]) << 8 |
                      levels[0][i];
      EXPECT_EQ(to[i], want) << "level " << i;
    }
    return shade.OnLines;
  };
  uint8_t levels[3][256];
  int onLines = 0;
  for (int step = 0; step <= 1000; ++step) {
    GammaRamp ramp;
    float brightness = float(step) / 1000.0f;
    BuildGammaRamp(brightness, brightness * 0.75f, 1.0f - brightness, ramp);
    RampLevels(ramp, levels);
    onLines += shadeOf(levels);
  }
  EXPECT_GT(onLines, 900) << "most ramps are shaded by lines";
  GammaRamp full;
  BuildGammaRamp(1.0f, 1.0f, 1.0f, full);
  RampLevels(full, levels);
  EXPECT_TRUE(shadeOf(levels));
  GammaRamp display;
  ReadDisplayGammaRamp(display);
  RampLevels(display, levels);
  EXPECT_TRUE(shadeOf(levels));
  // A ramp no line gives: a level that steps back.
  levels[1][100] = 10;
  EXPECT_FALSE(shadeOf(levels));
}

TEST(ShownPicture, BarsAreTheWindowLeftBesideThePicture) {
  struct Case {
    Rect Fit;
    int32_t W, H;
    size_t Bars;
  } cases[] = {{{240, 0, 1680, 1080}, 1920, 1080, 2}, {{0, 60, 800, 660}, 800, 720, 2},
               {{0, 0, 640, 480}, 640, 480, 0}, {{10, 20, 650, 500}, 700, 560, 4}};
  for (const Case& c : cases) {
    std::vector<Rect> bars = BarsBeside(c.Fit, c.W, c.H);
    EXPECT_EQ(bars.size(), c.Bars);
    int64_t area = int64_t(c.Fit.Right - c.Fit.Left) * (c.Fit.Bottom - c.Fit.Top);
    for (const Rect& bar : bars) area += int64_t(bar.Right - bar.Left) * (bar.Bottom - bar.Top);
    EXPECT_EQ(area, int64_t(c.W) * c.H) << "the bars and the picture tile the window";
  }
}

}  // namespace
