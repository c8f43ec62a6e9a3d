// A frame that repeats the last one call for call is not drawn again: the
// picture shown must be the very one drawing it would give, and any frame
// that differs by one call, or draws over the last without a clear, must
// be drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/fonts.h"
#include "graphics/render_device.h"
#include "graphics/textures.h"
#include "images_fixture.h"
#include "test_support.h"

namespace {

class HeldFrameTest : public testing::Test {
 public:
  void SetUp() override {
    folder = OpenHeadlessDisplay("graphics-held-frame");
    std::vector<uint32_t> keyed(64);
    for (int i = 0; i < 64; ++i) keyed[i] = i % 9 == 0 ? 0xFFFF00FF : 0xFF000000 | uint32_t(i * 0x030507);
    WriteFile(folder + "keyed.bmp", MakeBmp(8, 8, keyed));
    LoadGraphics();
    font = CreateFont("Verdana", 10, false, false, false, false);
  }
  void TearDown() override {
    SetDeviceRedrawsRepeats(false);
    CloseHeadlessDisplay();
  }
  // One frame as the game makes it: cleared, then every kind of drawing.
  void DrawFrame(int spriteX, float tint, const std::string& text, float panelAlpha, bool clear = true) {
    if (clear) PrepareFrame();
    DrawGradientRect(0, 0, 640, 200, 0.1f, 0.3f, 0.6f, 1, 0.6f, 0.3f, 0.1f);
    DrawGradientRect(50, 220, 300, 100, 0.9f, 0.2f, 0.2f, panelAlpha);
    DrawSprite(spriteX, 40, 0, 0, "keyed", 0, 0, false, 1, 0, tint, 1, 1);
    DrawSprite(200, 60, 16, 16, "keyed", 0, 0, false, 0.5f, 30, 1, 1, 1);
    DrawText(font, text, 20, 400, ColorYellow);
  }
  // The frame presented, and the picture it shows.
  std::vector<uint32_t> Shown(const std::function<void()>& frame) {
    frame();
    PresentBackBuffer();
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(ReadBackBuffer(pixels));
    return pixels;
  }
  std::string folder;
  Font font = nullptr;
};

TEST_F(HeldFrameTest, ARepeatedFrameShowsWhatDrawingItAgainShows) {
  auto base = [&] { DrawFrame(30, 1, "Start Game", 0.5f); };
  std::vector<uint32_t> first = Shown(base);
  for (int repeat = 0; repeat < 3; ++repeat) EXPECT_EQ(Shown(base), first) << repeat;
  SetDeviceRedrawsRepeats(true);
  EXPECT_EQ(Shown(base), first);
  // A reset in between: the repeat is drawn on the new back buffer.
  SetDeviceRedrawsRepeats(false);
  RestoreDevice();
  EXPECT_EQ(Shown(base), first);
  // Presents with nothing drawn (a fade's steps) keep the picture.
  PresentBackBuffer();
  EXPECT_EQ(Shown(base), first);
}

TEST_F(HeldFrameTest, AFrameThatDiffersByOneCallIsDrawn) {
  struct Case {
    const char* Name;
    std::function<void(HeldFrameTest&)> Frame;
  };
  const Case cases[] = {
      {"a sprite one pixel on", [](HeldFrameTest& t) { t.DrawFrame(31, 1, "Start Game", 0.5f); }},
      {"another tint", [](HeldFrameTest& t) { t.DrawFrame(30, 0.5f, "Start Game", 0.5f); }},
      {"another text", [](HeldFrameTest& t) { t.DrawFrame(30, 1, "Start Gamf", 0.5f); }},
      {"another opacity", [](HeldFrameTest& t) { t.DrawFrame(30, 1, "Start Game", 0.75f); }},
      {"one call more", [](HeldFrameTest& t) {
         t.DrawFrame(30, 1, "Start Game", 0.5f);
         DrawGradientRect(600, 400, 10, 10, 1, 1, 1, 1);
       }},
  };
  auto base = [&] { DrawFrame(30, 1, "Start Game", 0.5f); };
  std::vector<uint32_t> basePicture = Shown(base);
  for (const Case& c : cases) {
    // Drawn after an unlike frame, so that nothing can be left out.
    SetDeviceRedrawsRepeats(true);
    Shown([] { PrepareFrame(); });
    std::vector<uint32_t> expected = Shown([&] { c.Frame(*this); });
    ASSERT_NE(expected, basePicture) << c.Name;
    SetDeviceRedrawsRepeats(false);
    Shown(base);
    Shown(base);
    EXPECT_EQ(Shown([&] { c.Frame(*this); }), expected) << c.Name;
    EXPECT_EQ(Shown(base), basePicture) << c.Name;
  }
}

TEST_F(HeldFrameTest, AFrameWithoutAClearDrawsOverTheLastOne) {
  auto base = [&] { DrawFrame(30, 1, "Start Game", 0.5f); };
  auto over = [&] { DrawFrame(30, 1, "Start Game", 0.5f, false); };
  std::vector<uint32_t> once = Shown(base);
  // The see-through panel darkens further with every frame drawn over it.
  std::vector<uint32_t> twice = Shown(over);
  EXPECT_NE(twice, once);
  std::vector<uint32_t> thrice = Shown(over);
  EXPECT_NE(thrice, twice);
  EXPECT_EQ(Shown(base), once);
  // Read in the middle of a frame, the back buffer holds what was drawn so far.
  PrepareFrame();
  DrawGradientRect(0, 0, 640, 480, 0, 1, 0, 1);
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(ReadBackBuffer(pixels));
  EXPECT_EQ(pixels[1000] & 0xFFFFFF, 0x00FF00u);
}

// A reset in the middle of a frame forgets the calls held so far, and with
// them the tinted and gradient pictures they copy: what is drawn next goes
// over the picture last presented, as if the cut frame had never begun.
TEST_F(HeldFrameTest, AResetForgetsTheCallsHeldSoFar) {
  auto base = [&] { DrawFrame(30, 1, "Start Game", 0.5f); };
  auto over = [&] { DrawFrame(30, 1, "Start Game", 0.5f, false); };
  Shown(base);
  std::vector<uint32_t> twice = Shown(over);
  Shown(base);
  DrawFrame(90, 0.5f, "Options", 0.25f);
  RestoreDevice();
  EXPECT_EQ(Shown(over), twice);
}

}  // namespace
