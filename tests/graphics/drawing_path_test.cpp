// The drawing path's shortcuts draw exactly what the plain calls would:
// tinted keyed pictures kept ready-tinted, opaque gradients kept as
// pictures, the clear left out under a full cover, fills batched and
// filled or blended by the device at any column. Also which OpenGL
// renderers count as the processor's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/quadmath.h"
#include "graphics/render_device.h"
#include "graphics/textures.h"
#include "images_fixture.h"
#include "test_support.h"

namespace {

class DrawingPathTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = OpenHeadlessDisplay("graphics-drawing-path");
    // 4 x 4, a magenta (keyed) border row on top and a bottom row of one level.
    std::vector<uint32_t> keyed(16);
    for (int i = 0; i < 16; ++i) keyed[i] = i < 4 ? 0xFFFF00FF : i >= 12 ? 0xFF808080 : 0xFFC86432;
    WriteFile(folder + "keyed.bmp", MakeBmp(4, 4, keyed));
    LoadGraphics();
  }
  void TearDown() override { CloseHeadlessDisplay(); }
  std::vector<uint32_t> Picture() {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(ReadBackBuffer(pixels));
    return pixels;
  }
  std::string folder;
};

uint32_t Rgb(uint32_t p) { return p & 0xFFFFFF; }

// What the renderer's own modulation makes of a level: level x tint / 255.
uint32_t Tinted(uint32_t colour, uint32_t r, uint32_t g, uint32_t b) {
  return (((colour >> 16) & 0xFF) * r / 255) << 16 | (((colour >> 8) & 0xFF) * g / 255) << 8 | (colour & 0xFF) * b / 255;
}

TEST_F(DrawingPathTest, TintedKeyedPicturesMatchTheModulationForEveryTint) {
  // More tints than are kept ready: the later ones are modulated as they go.
  const float tints[7][3] = {{0, 0, 0}, {1, 0.5f, 0.25f}, {0.2f, 0.4f, 0.6f}, {0.9f, 0.9f, 0.9f},
                             {0.1f, 1, 0.7f}, {0.33f, 0.66f, 0.99f}, {0.5f, 0.5f, 0.5f}};
  for (int pass = 0; pass < 2; ++pass) {  // the second pass draws from what the first made
    PrepareFrame();
    DrawGradientRect(0, 0, 640, 480, 0, 0, 1, 1);  // blue under the keyed row
    for (int i = 0; i < 7; ++i)
      DrawSprite(10 + 10 * i, 20, 0, 0, "keyed", 0, 0, false, 1, 0, tints[i][0], tints[i][1], tints[i][2]);
    std::vector<uint32_t> pixels = Picture();
    for (int i = 0; i < 7; ++i) {
      PackedColor tint = PackColor(tints[i][0], tints[i][1], tints[i][2], 1);
      uint32_t r = (tint >> 16) & 0xFF, g = (tint >> 8) & 0xFF, b = tint & 0xFF;
      int x = 10 + 10 * i;
      EXPECT_EQ(Rgb(pixels[20 * 640 + x]), 0x0000FFu) << i;  // keyed: the blue shows through
      EXPECT_EQ(Rgb(pixels[21 * 640 + x + 1]), Tinted(0xC86432, r, g, b)) << i;
      EXPECT_EQ(Rgb(pixels[23 * 640 + x + 3]), Tinted(0x808080, r, g, b)) << i;
    }
  }
  // After a reset the ready-tinted pictures are made again.
  RestoreDevice();
  PrepareFrame();
  DrawSprite(0, 0, 0, 0, "keyed", 0, 0, false, 1, 0, 0.5f, 0.5f, 0.5f);
  EXPECT_EQ(Rgb(BackBufferPixel(1, 1)), Tinted(0xC86432, 128, 128, 128));
}

TEST_F(DrawingPathTest, GradientsAndTheClearUnderThem) {
  const PackedColor top = PackColor(0.1f, 0.5f, 0.9f, 1), bottom = PackColor(0.8f, 0.2f, 0.3f, 1);
  auto rowColour = [&](const Rect& rect, int y) { return Rgb(GradientRowColor(rect, top, bottom, y)); };
  for (int pass = 0; pass < 2; ++pass) {
    // A whole-screen sky: no clear is needed, and none shows.
    DrawGradientRect(0, 0, 640, 480, 1, 1, 1, 1);
    PrepareFrame();
    DrawGradientRect(0, 0, 640, 480, 0.1f, 0.5f, 0.9f, 1, 0.8f, 0.2f, 0.3f);
    std::vector<uint32_t> pixels = Picture();
    for (int y : {0, 1, 100, 239, 240, 478, 479})
      for (int x : {0, 333, 639}) ASSERT_EQ(Rgb(pixels[y * 640 + x]), rowColour({0, 0, 640, 480}, y)) << x << "," << y;

    // A gradient over part of the screen: the clear still happens beneath it.
    DrawGradientRect(0, 0, 640, 480, 1, 1, 1, 1);
    PrepareFrame();
    DrawGradientRect(-10, 100, 700, 500, 0.1f, 0.5f, 0.9f, 1, 0.8f, 0.2f, 0.3f);
    pixels = Picture();
    EXPECT_EQ(pixels[99 * 640 + 5], 0u);
    EXPECT_EQ(Rgb(pixels[100 * 640]), rowColour({0, 100, 690, 600}, 100));
    EXPECT_EQ(Rgb(pixels[479 * 640 + 639]), rowColour({0, 100, 690, 600}, 479));
  }
  // After a reset the gradient's picture is made again.
  RestoreDevice();
  PrepareFrame();
  DrawGradientRect(0, 0, 640, 480, 0.1f, 0.5f, 0.9f, 1, 0.8f, 0.2f, 0.3f);
  EXPECT_EQ(Rgb(BackBufferPixel(7, 300)), rowColour({0, 0, 640, 480}, 300));
  // A see-through gradient blends over what is there, row by row.
  PrepareFrame();
  DrawGradientRect(0, 0, 640, 480, 1, 1, 1, 1);
  DrawGradientRect(0, 0, 640, 480, 0, 0, 0, 0.5f, 0, 0, 0);
  EXPECT_EQ(Rgb(BackBufferPixel(320, 240)), 0x7F7F7Fu);
  // A clear with nothing drawn after it still clears.
  ClearBackBuffer();
  EXPECT_EQ(BackBufferPixel(320, 240), 0u);
}

TEST_F(DrawingPathTest, FillsAtAnyColumnCoverExactlyTheirArea) {
  PrepareFrame();
  const Rect areas[] = {{3, 5, 203, 9}, {16, 20, 48, 22}, {1, 30, 639, 31}, {17, 40, 30, 41}, {630, 50, 700, 52}};
  for (const Rect& a : areas) DrawGradientRect(a.Left, a.Top, a.Right - a.Left, a.Bottom - a.Top, 1, 0, 0, 1);
  DrawGradientRect(100, 60, 50, 2, 0, 1, 0, 1);  // another colour in between
  DrawGradientRect(100, 70, 50, 2, 1, 0, 0, 0.5f);
  std::vector<uint32_t> pixels = Picture();
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 640; ++x) {
      uint32_t expected = 0;
      for (const Rect& a : areas)
        if (x >= a.Left && x < a.Right && y >= a.Top && y < a.Bottom) expected = 0xFF0000;
      if (x >= 100 && x < 150 && y >= 60 && y < 62) expected = 0x00FF00;
      if (x >= 100 && x < 150 && y >= 70 && y < 72) expected = 0x800000;
      ASSERT_EQ(Rgb(pixels[y * 640 + x]), expected) << x << "," << y;
    }
}

TEST(SoftwareRasteriser, KnowsTheProcessorsOwnOpenGL) {
  const struct {
    const char* Name;
    bool Software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"softpipe", true}, {"Software Rasterizer", true},
      {"Mesa swrast", true}, {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SoftwareRasteriser(c.Name), c.Software) << c.Name;
}

}  // namespace
