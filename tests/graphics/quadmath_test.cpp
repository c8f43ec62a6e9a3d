// The rectangle rules of sprites and panels, and the letterboxed picture.
#include <gtest/gtest.h>

#include "graphics/quadmath.h"

namespace {

// The numbers from X to SrcY and the Sheet flag go to SpriteQuadFor in this order. A width or
// height of 0 asks for the texture's own size. With Sheet the source is a window as large as the
// destination; without it the whole texture is stretched.
struct SpriteCase {
  const char* What;
  int32_t X, Y, Width, Height, SrcX, SrcY;
  bool Sheet;
  Rect Src, Dest;
  int32_t CentreX, CentreY;
  bool Visible;
};

// Texture 64 x 32 throughout.
const SpriteCase kSpriteCases[] = {
    {"own size, centre stays at the corner", 10, 20, 0, 0, 0, 0, false, {0, 0, 64, 32}, {10, 20, 74, 52}, 0, 0, true},
    {"stretched over the destination", 10, 20, 128, 16, 0, 0, false, {0, 0, 64, 32}, {10, 20, 138, 36}, 64, 8, true},
    {"sheet window of the destination's size", 5, 6, 16, 8, 32, 8, true, {32, 8, 48, 16}, {5, 6, 21, 14}, 8, 4, true},
    {"sheet height cut to the texture", 0, 0, 16, 50, 0, 0, true, {0, 0, 16, 32}, {0, 0, 16, 32}, 8, 25, true},
    {"sheet width not cut", 0, 0, 100, 10, 0, 0, true, {0, 0, 100, 10}, {0, 0, 100, 10}, 50, 5, true},
    {"odd size centre rounds down", 0, 0, 15, 9, 0, 0, false, {0, 0, 64, 32}, {0, 0, 15, 9}, 7, 4, true},
    {"right edge at -1 is culled", -65, 0, 0, 0, 0, 0, false, {0, 0, 64, 32}, {-65, 0, -1, 32}, 0, 0, false},
    {"right edge at 0 is sent", -64, 0, 0, 0, 0, 0, false, {0, 0, 64, 32}, {-64, 0, 0, 32}, 0, 0, true},
    {"bottom edge above the screen is culled", 0, -40, 0, 0, 0, 0, false, {0, 0, 64, 32}, {0, -40, 64, -8}, 0, 0, false},
    {"partly left of the screen is kept", -10, 0, 64, 0, 0, 0, false, {0, 0, 64, 32}, {-10, 0, 54, 32}, 32, 0, true},
};

// The centre is half the size asked for, not half the size drawn: a height of 50 cut to 32 still
// gives 25, and a size of 0 leaves the centre at the corner. Culling starts below zero, so a right
// edge at -64 + 64 = 0 is still visible and one at -1 is not.
TEST(SpriteQuad, RectanglesCentresAndCulling) {
  for (const SpriteCase& c : kSpriteCases) {
    SCOPED_TRACE(c.What);
    SpriteQuad quad = SpriteQuadFor(c.X, c.Y, c.Width, c.Height, c.SrcX, c.SrcY, c.Sheet, 64, 32);
    EXPECT_EQ(quad.Visible, c.Visible);
    EXPECT_EQ(quad.Src.Left, c.Src.Left);
    EXPECT_EQ(quad.Src.Top, c.Src.Top);
    EXPECT_EQ(quad.Src.Right, c.Src.Right);
    EXPECT_EQ(quad.Src.Bottom, c.Src.Bottom);
    EXPECT_EQ(quad.Dest.Left, c.Dest.Left);
    EXPECT_EQ(quad.Dest.Top, c.Dest.Top);
    EXPECT_EQ(quad.Dest.Right, c.Dest.Right);
    EXPECT_EQ(quad.Dest.Bottom, c.Dest.Bottom);
    EXPECT_EQ(quad.CentreX, c.CentreX);
    EXPECT_EQ(quad.CentreY, c.CentreY);
  }
}

TEST(SpriteQuad, SourcePastTheTextureIsCutWithItsShareOfTheDestination) {
  // A sheet window reaching 36 columns past a 64-wide texture keeps 1:1.
  SpriteQuad sheet = SpriteQuadFor(10, 0, 100, 10, 0, 0, true, 64, 32);
  // The scale is taken before the cut: 100 columns over 100 pixels is 1, so the 64 columns left
  // cover 64 pixels. The left edge has not moved, and the centre stays at 50.
  ClippedQuad cut = ClipQuadToTexture(sheet, 64, 32);
  ASSERT_FALSE(cut.Empty);
  EXPECT_EQ(cut.Src.Right, 64);
  EXPECT_FLOAT_EQ(cut.DestX, 10);
  EXPECT_FLOAT_EQ(cut.DestW, 64);
  EXPECT_FLOAT_EQ(cut.CentreX, 50);

  // Stretched from SrcX 32: half the texture over the first half of the destination.
  SpriteQuad stretched = SpriteQuadFor(0, 0, 128, 32, 32, 0, false, 64, 32);
  // The source runs from 32 to 96 over 128 pixels, two for each column. The 32 columns inside the
  // texture therefore cover 64.
  cut = ClipQuadToTexture(stretched, 64, 32);
  EXPECT_EQ(cut.Src.Left, 32);
  EXPECT_FLOAT_EQ(cut.DestW, 64);

  // A negative source start moves the drawn part and its centre.
  SpriteQuad before = SpriteQuadFor(0, 0, 32, 32, -8, 0, true, 64, 32);
  // The source runs from -8 to 24. Dropping eight columns moves the left edge from 0 to 8 and
  // leaves 24; the centre counts from that edge, so 16 becomes 8 and the sprite still turns about
  // the same point on the screen.
  cut = ClipQuadToTexture(before, 64, 32);
  EXPECT_EQ(cut.Src.Left, 0);
  EXPECT_FLOAT_EQ(cut.DestX, 8);
  EXPECT_FLOAT_EQ(cut.DestW, 24);
  EXPECT_FLOAT_EQ(cut.CentreX, 8);

  SpriteQuad outside = SpriteQuadFor(0, 0, 16, 16, 80, 0, true, 64, 32);
  EXPECT_TRUE(ClipQuadToTexture(outside, 64, 32).Empty);
  // A negative width puts the right edge of the source left of its left edge. That counts as
  // empty, not as a mirrored picture.
  SpriteQuad negative = SpriteQuadFor(0, 0, -16, 16, 0, 0, true, 64, 32);
  EXPECT_TRUE(ClipQuadToTexture(negative, 64, 32).Empty);
}

// Out is what the rectangle holds after the call, also when nothing is to be shown.
struct ClampCase {
  Rect In;
  bool Shown;
  Rect Out;
};

// Negative left and top edges move to 0, but edges past the right or bottom stay as they are. The
// whole-screen rule looks at the clamped rectangle and needs all four edges at 0: {-5, -5, 0, 0}
// becomes the full 640 x 480, while {-5, 3, 0, 9} stays an empty strip. A rectangle that is
// refused keeps its old edges.
TEST(ColorRect, ClampingAndTheWholeScreenRule) {
  const ClampCase cases[] = {
      {{-20, -20, 100, 50}, true, {0, 0, 100, 50}},
      {{-5, -5, 0, 0}, true, {0, 0, 640, 480}},
      {{0, 0, 0, 0}, true, {0, 0, 640, 480}},
      {{10, 10, 20, 20}, true, {10, 10, 20, 20}},
      {{600, 400, 700, 500}, true, {600, 400, 700, 500}},
      {{-30, 0, -1, 10}, false, {-30, 0, -1, 10}},
      {{0, -30, 10, -1}, false, {0, -30, 10, -1}},
      {{-5, 3, 0, 9}, true, {0, 3, 0, 9}},
  };
  for (const ClampCase& c : cases) {
    // The call changes its argument, so it works on a copy and the case stays as written for the
    // trace.
    Rect r = c.In;
    SCOPED_TRACE(testing::Message() << c.In.Left << "," << c.In.Top << "," << c.In.Right << "," << c.In.Bottom);
    EXPECT_EQ(ClampColorRect(r, 640, 480), c.Shown);
    EXPECT_EQ(r.Left, c.Out.Left);
    EXPECT_EQ(r.Top, c.Out.Top);
    EXPECT_EQ(r.Right, c.Out.Right);
    EXPECT_EQ(r.Bottom, c.Out.Bottom);
  }
}

TEST(ColorRect, RowColoursRunLinearlyBetweenTheEdges) {
  // 128 rows, so the row centres are exact binary fractions.
  Rect rect = {0, 0, 10, 128};
  // A row is sampled at its centre, (y + 0.5) / 128. Row 0 gives 255 * 0.0039 = 0.996 for red.
  // Exact halves go to the even neighbour, which is why 0.5 becomes 0 but 63.5 becomes 64.
  PackedColor top = 0xFF000000, bottom = 0xFFFF8000;  // black to (255, 128, 0)
  EXPECT_EQ(GradientRowColor(rect, top, bottom, 0), 0xFF010000u);    // 0.996 -> 1, 0.5 -> 0
  EXPECT_EQ(GradientRowColor(rect, top, bottom, 63), 0xFF7F4000u);   // 126.5039 -> 127, 63.5 -> 64
  EXPECT_EQ(GradientRowColor(rect, top, bottom, 127), 0xFFFE8000u);  // 254.0039 -> 254, 127.5 -> 128
  EXPECT_EQ(GradientRowColor(rect, 0x80FF0000, 0x00FF0000, 64), 0x40FF0000u);  // alpha too: 63.5 -> 64
  // Equal edges must give back the very same colour, with no rounding drift in any channel.
  EXPECT_EQ(GradientRowColor(rect, 0xFF123456, 0xFF123456, 120), 0xFF123456u);
}

// The smaller of the two ratios sets the scale: 1920 x 1080 allows 3 across and 2.25 down, so the
// picture is 1440 wide with 240 left on either side. Whole scales round down to 2, giving 1280 x
// 960 at (320, 60). They do not fall below 1, so in a 320 x 240 window the picture keeps its size
// and hangs over every edge, starting at (-160, -120).
TEST(FitPicture, LetterboxKeepsAspectAndCentres) {
  struct Case {
    int32_t W, H;
    bool Integer;
    Rect Expect;
  } cases[] = {
      {640, 480, false, {0, 0, 640, 480}},     {1920, 1080, false, {240, 0, 1680, 1080}},
      {1920, 1080, true, {320, 60, 1600, 1020}}, {1280, 1024, false, {0, 32, 1280, 992}},
      {1280, 960, true, {0, 0, 1280, 960}},     {320, 240, true, {-160, -120, 480, 360}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << (c.Integer ? " integer" : ""));
    Rect r = FitPicture(c.W, c.H, 640, 480, c.Integer);
    EXPECT_EQ(r.Left, c.Expect.Left);
    EXPECT_EQ(r.Top, c.Expect.Top);
    EXPECT_EQ(r.Right, c.Expect.Right);
    EXPECT_EQ(r.Bottom, c.Expect.Bottom);
  }
}

}  // namespace
