// The rectangle arithmetic behind sprites, shaded panels and the letterboxed
// picture, kept apart from the device so every rule can be checked alone.
#pragma once

#include <cstdint>

#include "graphics/screen.h"

// Where a DrawSprite call lands: the source area of the texture, the
// destination on the screen and the rotation centre, in destination pixels
// from the destination's top-left corner.
struct SpriteQuad {
  bool Visible = false;  // false: wholly left of or above the screen
  Rect Src = {0, 0, 0, 0};
  Rect Dest = {0, 0, 0, 0};
  int32_t CentreX = 0, CentreY = 0;
};
SpriteQuad SpriteQuadFor(int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                         bool sheetMode, int32_t texWidth, int32_t texHeight);

// A source area clipped to the texture, with the destination cut by the
// same share so the scale stays; the centre moves with the destination.
struct ClippedQuad {
  bool Empty = true;
  Rect Src = {0, 0, 0, 0};
  float DestX = 0, DestY = 0, DestW = 0, DestH = 0;
  float CentreX = 0, CentreY = 0;
};
ClippedQuad ClipQuadToTexture(const SpriteQuad& quad, int32_t texWidth, int32_t texHeight);

// The rectangle BlitColorRect fills; false when it is wholly off screen.
bool ClampColorRect(Rect& rect, int32_t screenWidth, int32_t screenHeight);

// Colour of pixel row y of a panel shaded from top to bottom: linear in the
// row's centre between the two edge colours, each channel rounded.
PackedColor GradientRowColor(const Rect& rect, PackedColor top, PackedColor bottom, int32_t y);

// The area of an output of outWidth x outHeight that shows the 640 x 480
// picture: as large as fits with the aspect kept (whole multiples only when
// asked), centred, the rest left black.
Rect FitPicture(int32_t outWidth, int32_t outHeight, int32_t pictureWidth, int32_t pictureHeight, bool integerScale);
