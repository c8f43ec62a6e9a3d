// The console's background and font, made with the display at start-up:
// from the unpacked console.png, and kept after the file is gone.
#include <gtest/gtest.h>

#include "graphics/display.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "platform/events.h"
#include "platform/system.h"
#include "program/archive.h"
#include "test_support.h"

namespace {

class ConsoleResourcesTest : public testing::Test {
 protected:
  // The folder must be known before a test starts the display, because console.png is looked for
  // there and debug.txt is written there. The headless option is also set ahead of Initalize_D3D.
  void SetUp() override {
    folder = MakeTempFolder("console-resources");
    ConfigureSystem(folder, 16, true);
    AppFolder = folder;
    SetDisplayOptions({.Headless = true});
  }
  // Display, system configuration and AppFolder are global and outlive the fixture object, so they
  // are put back for the next test.
  void TearDown() override {
    ReleaseD3D();
    ConfigureSystem("", 0, false);
    AppFolder.clear();
  }
  // The buffer is read as rows of 640 pixels, so (320, 120) is entry 120 * 640 + 320 = 77120. If
  // the read fails, the odd value returned cannot pass for black.
  uint32_t Pixel(int x, int y) {
    std::vector<uint32_t> pixels;
    return ReadBackBuffer(pixels) ? pixels[size_t(y) * 640 + x] : 0xDEADBEEF;
  }
  std::string folder;
};

TEST_F(ConsoleResourcesTest, AreMadeFromTheUnpackedPictureAndOutliveItAndAReset) {
  ASSERT_TRUE(CopyGameArchives(folder));
  // Unpacking has to come before Initalize_D3D, which makes the texture from the file on disk.
  ExtractBRF(folder + "graphics.qpk", folder, ArchiveKey);
  Initalize_D3D(1, 640, 480, 1);
  EXPECT_EQ(ConsoleTexture.Width, 256);
  EXPECT_EQ(ConsoleTexture.Height, 128);
  EXPECT_EQ(FontLabel(FontConsole), "Verdana 8");
  DrawTextureRect(ConsoleTexture, {0, 0, 256, 128}, {0, 0, 640, 240}, 1, true);
  // This is the centre of the 640 by 240 area just drawn. The value is kept to compare with the
  // drawing after the reset.
  uint32_t drawn = Pixel(320, 120);
  EXPECT_NE(drawn, 0u);

  // With the file gone before the reset, a texture that had to be loaded again from disk could not
  // come back.
  DeleteFile(folder + "console.png");
  RenderTargetsReset = true;
  PrepareFrame();
  // The black pixel proves that the frame was cleared, so the match after the next draw comes from
  // the texture and not from the earlier picture.
  EXPECT_EQ(Pixel(320, 120), 0u);
  DrawTextureRect(ConsoleTexture, {0, 0, 256, 128}, {0, 0, 640, 240}, 1, true);
  EXPECT_EQ(Pixel(320, 120), drawn);
  DrawText(FontConsole, "]_", 0, 300, ColorWhite);
  int inked = 0;
  // Counts the pixels that are not black inside the text's own box. The glyph shapes are not
  // compared, just that the font leaves a mark.
  for (int y = 300; y < 300 + TextLineHeight(FontConsole); ++y)
    for (int x = 0; x < TextWidth(FontConsole, "]_"); ++x) inked += Pixel(x, y) != 0;
  EXPECT_GT(inked, 0);
}

TEST_F(ConsoleResourcesTest, AMissingPictureEndsStartUpBeforeTheDisplayCountsAsMade) {
  // The start-up runs in a child process, as it ends the program. Nothing was unpacked here, so
  // console.png is absent. The child writes debug.txt to the shared folder, and the parent reads
  // it afterwards.
  EXPECT_EXIT(Initalize_D3D(1, 640, 480, 1), testing::ExitedWithCode(1), "");
  std::string log = ReadFile(folder + "debug.txt");
  EXPECT_NE(log.find("in CreateTextureSurface"), std::string::npos) << log;
  EXPECT_EQ(log.find("Direct3D Initalized"), std::string::npos) << log;
}

}  // namespace
