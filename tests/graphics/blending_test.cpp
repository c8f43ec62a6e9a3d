// The device's own blending against SDL's, bit for bit: the software
// renderer's blended fill at every alpha over every level, and the surface
// blit with colour and alpha modulation for a table of modulations over
// every source alpha and level, and the run-length-coded blit of a keyed
// picture cut at every kind of edge.
#include "graphics/blending.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

SDL_Surface* NewSurface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }

PixelPlane PlaneOf(SDL_Surface* surface) {
  return {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h};
}

// Every red and green level meet; blue and alpha vary alongside.
void FillWithEveryLevel(SDL_Surface* surface) {
  PixelPlane plane = PlaneOf(surface);
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 256; ++x)
      plane.Pixels[y * uint32_t(plane.Pitch) + x] = ((x * 7 + y) & 0xFF) << 24 | x << 16 | y << 8 | (255 - x);
}

// The first pixel that differs, or -1.
int FirstDifference(SDL_Surface* a, SDL_Surface* b) {
  PixelPlane pa = PlaneOf(a), pb = PlaneOf(b);
  for (int y = 0; y < pa.Height; ++y)
    for (int x = 0; x < pa.Width; ++x)
      if (pa.Pixels[y * pa.Pitch + x] != pb.Pixels[y * pb.Pitch + x]) return y * pa.Width + x;
  return -1;
}

TEST(Blending, FillMatchesTheRenderersBlendedFillAtEveryAlpha) {
  SDL_Surface* theirs = NewSurface(256, 256);
  SDL_Surface* ours = NewSurface(256, 256);
  ASSERT_TRUE(theirs && ours);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
  ASSERT_TRUE(renderer);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x8040C0, 0x13F7A2};
  for (int i = 0; i < 4; ++i)
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
      uint32_t colour = colours[i];
      FillWithEveryLevel(theirs);
      FillWithEveryLevel(ours);
      // A part of the plane only: what lies outside stays. The widths
      // leave every count of pixels past the last whole four.
      SDL_Rect area = {3, 0, 249 + i, 255};
      SDL_SetRenderDrawColor(renderer, uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), uint8_t(alpha));
      SDL_RenderFillRect(renderer, &area);
      SDL_RenderFlush(renderer);
      BlendFill(PlaneOf(ours), {3, 0, 3 + area.w, 255}, alpha << 24 | colour);
      ASSERT_EQ(FirstDifference(theirs, ours), -1) << std::hex << colour << " alpha " << std::dec << alpha;
    }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(theirs);
  SDL_FreeSurface(ours);
}

TEST(Blending, ModulatedCopyMatchesTheSurfaceBlitForEveryModulation) {
  SDL_Surface* picture = NewSurface(256, 256);
  SDL_Surface* theirs = NewSurface(256, 256);
  SDL_Surface* ours = NewSurface(256, 256);
  ASSERT_TRUE(picture && theirs && ours);
  // Every source alpha against every red level; the destination has every level too.
  PixelPlane source = PlaneOf(picture);
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 256; ++x) source.Pixels[y * uint32_t(source.Pitch) + x] = x << 24 | y << 16 | (255 - y) << 8 | (x ^ y);
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
  // Text colours, a see-through picture, a tint and both: white at full
  // alpha is a plain blended copy, which SDL does another way.
  const uint8_t modulations[][4] = {{128, 0, 0, 255}, {255, 255, 255, 128}, {255, 255, 255, 204}, {255, 255, 255, 1},
                                    {0, 0, 0, 254},   {10, 200, 90, 255},   {255, 0, 255, 77},    {1, 2, 3, 4}};
  for (const uint8_t* m : modulations) {
    FillWithEveryLevel(theirs);
    FillWithEveryLevel(ours);
    SDL_SetSurfaceColorMod(picture, m[0], m[1], m[2]);
    SDL_SetSurfaceAlphaMod(picture, m[3]);
    SDL_Rect from = {1, 2, 250, 252}, to = {4, 3, 250, 252};
    SDL_BlitSurface(picture, &from, theirs, &to);
    BlendModulated(source, 1, 2, PlaneOf(ours), {4, 3, 254, 255}, m[0], m[1], m[2], m[3]);
    ASSERT_EQ(FirstDifference(theirs, ours), -1) << int(m[0]) << "," << int(m[1]) << "," << int(m[2]) << "," << int(m[3]);
  }
  SDL_FreeSurface(picture);
  SDL_FreeSurface(theirs);
  SDL_FreeSurface(ours);
}

// Runs that start and end at the picture's edges, single pixels, whole
// clear and whole opaque rows; copied from parts of the picture that cut
// runs on either side, onto a back buffer that keeps what lies around them.
TEST(Blending, OpaqueRunsMatchTheRunLengthCodedBlitOfAKeyedPicture) {
  // SDL frees a surface's own pixels once it has run-length coded them; the
  // picture's stay ours, for our copy to read.
  std::vector<uint32_t> pixels(97 * 40);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 97, 40, 32, 97 * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* theirs = NewSurface(256, 256);
  SDL_Surface* ours = NewSurface(256, 256);
  ASSERT_TRUE(picture && theirs && ours);
  std::mt19937 random(7);
  PixelPlane source = PlaneOf(picture);
  for (int y = 0; y < source.Height; ++y)
    for (int x = 0; x < source.Width; ++x) {
      bool opaque = y == 1 || (y != 2 && (y % 5 == 0 ? (x ^ y) & 1 : random() % 3 != 0));
      source.Pixels[y * source.Pitch + x] = (opaque ? 0xFF000000u : 0u) | (random() & 0xFFFFFF);
    }
  OpaqueRuns runs = FindOpaqueRuns(source);
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceRLE(picture, 1);
  const SDL_Rect froms[] = {{0, 0, 97, 40}, {1, 3, 95, 30}, {40, 0, 1, 40}, {13, 7, 61, 2}};
  for (const SDL_Rect& part : froms) {
    FillWithEveryLevel(theirs);
    FillWithEveryLevel(ours);
    SDL_Rect from = part, to = {150, 200, part.w, part.h};
    SDL_BlitSurface(picture, &from, theirs, &to);
    CopyOpaqueRuns(source, runs, part.x, part.y, PlaneOf(ours), {150, 200, 150 + part.w, 200 + part.h});
    ASSERT_EQ(FirstDifference(theirs, ours), -1) << part.x << "," << part.y << " " << part.w << "x" << part.h;
  }
  SDL_FreeSurface(picture);
  SDL_FreeSurface(theirs);
  SDL_FreeSurface(ours);
}

}  // namespace
