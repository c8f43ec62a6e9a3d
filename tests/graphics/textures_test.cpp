// Packed colours, the draw recorder, and the bitmap loader on a folder of
// tiny generated bitmaps.
#include <gtest/gtest.h>

#include "graphics/display.h"
#include "graphics/driverinfo.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "platform/system.h"
#include "images_fixture.h"
#include "test_support.h"

namespace {

TEST(PackColor, ScalesEachFractionToAByteWithAlphaOnTop) {
  struct Case {
    // Arguments run red, green, blue, alpha, while the packed value holds alpha in its top byte,
    // then red, green and blue: {0.5, 0, 0, 1} gives 0xFF800000.
    float R, G, B, A;
    PackedColor Expect;
  } cases[] = {
      {1, 1, 1, 1, 0xFFFFFFFF}, {0, 0, 0, 0, 0x00000000}, {0.5f, 0, 0, 1, 0xFF800000},
      {0, 0.25f, 0.75f, 0.5f, 0x80004000 | 0xBF},  // 63.75 -> 64, 191.25 -> 191, 127.5 -> 128
      {2, -1, 1.5f, 7, 0xFFFF00FF},                // outside 0..1 is held at the ends
  };
  for (const Case& c : cases) EXPECT_EQ(PackColor(c.R, c.G, c.B, c.A), c.Expect) << c.R << "," << c.G << "," << c.B;
}

TEST(PackColor, ColourConstants) {
  // The constants are filled at run time, so the test fills them itself and does not lean on
  // another test having done it.
  FillColorConstants();
  EXPECT_EQ(ColorDarkRed, 0xFF800000u);
  EXPECT_EQ(ColorWhite, 0xFFFFFFFFu);
  EXPECT_EQ(ColorBlack, 0xFF000000u);
  EXPECT_EQ(ColorRed, 0xFFFF0000u);
  EXPECT_EQ(ColorBlue, 0xFF0000FFu);
  EXPECT_EQ(ColorGreen, 0xFF00FF00u);
  EXPECT_EQ(ColorYellow, 0xFFFFFF00u);
  EXPECT_EQ(ColorTitle, 0xFFFF0000u);
}

TEST(DrawRecorder, RecordsEveryCallInOrderWithoutADisplay) {
  // Recording must not need a device, so the test first makes sure that no earlier one left a
  // display open.
  ASSERT_FALSE(DisplayReady());
  std::vector<DrawRecord> drawn;
  // The recorder keeps a pointer to this local vector, so it has to be unset before the test
  // returns.
  SetDrawRecorder(&drawn);
  // The numbers mostly differ from one another, so two arguments swapped on their way into the
  // record would show.
  DrawSprite(5, 6, 7, 8, "Soldier", 1, 2, true, 0.5f, 0.25f, 1, 0.5f, 0);
  DrawSprite(0, 0, 0, 0, "nothing-by-that-name", 0, 0, false, 1, 0, 1, 1, 1);
  // Given as position and size: the right edge is -20 + 120 = 100 and the bottom -20 + 70 = 50, so
  // clamping the corner to 0,0 leaves 100 x 50.
  DrawGradientRect(-20, -20, 120, 70, 1, 0, 0, 1, 0, 0, 1);
  // Here the far edges come to -5 + 5 = 0, so all four edges clamp to zero.
  DrawGradientRect(-5, -5, 5, 5, 0, 1, 0, 0.5f);
  const PackedColor corners[4] = {1, 2, 3, 4};
  BlitColorRect({-30, 0, -1, 10}, corners);
  SetDrawRecorder(nullptr);
  // Drawn with the recorder unset; the count of five below proves that it left no record.
  DrawSprite(0, 0, 0, 0, "after", 0, 0, false, 1, 0, 1, 1, 1);

  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0].What, DrawRecord::Sprite);
  EXPECT_EQ(drawn[0].Name, "Soldier");
  EXPECT_EQ(drawn[0].X, 5);
  EXPECT_EQ(drawn[0].Height, 8);
  EXPECT_EQ(drawn[0].SrcY, 2);
  EXPECT_TRUE(drawn[0].SheetMode);
  EXPECT_FLOAT_EQ(drawn[0].Rotation, 0.25f);
  EXPECT_FLOAT_EQ(drawn[0].Green, 0.5f);
  // A name is recorded as asked, whether or not a texture goes by it.
  EXPECT_EQ(drawn[1].Name, "nothing-by-that-name");

  // Rectangles after clamping; the corners as DrawGradientRect hands them over.
  EXPECT_EQ(drawn[2].What, DrawRecord::ColorRect);
  EXPECT_EQ(drawn[2].X, 0);
  EXPECT_EQ(drawn[2].Y, 0);
  EXPECT_EQ(drawn[2].Width, 100);
  EXPECT_EQ(drawn[2].Height, 50);
  // The first colour, red, lands in corners 1 and 2, the second, blue, in corners 0 and 3.
  EXPECT_EQ(drawn[2].Colors[0], 0xFF0000FFu);
  EXPECT_EQ(drawn[2].Colors[1], 0xFFFF0000u);
  EXPECT_EQ(drawn[2].Colors[2], 0xFFFF0000u);
  EXPECT_EQ(drawn[2].Colors[3], 0xFF0000FFu);
  EXPECT_EQ(drawn[3].Width, 640);  // clamped to all zero: the whole screen
  EXPECT_EQ(drawn[3].Height, 480);
  EXPECT_EQ(drawn[3].Colors[1], 0x8000FF00u);  // one colour when the second is left out
  EXPECT_EQ(drawn[3].Colors[0], 0x8000FF00u);
  EXPECT_EQ(drawn[4].X, -30);  // wholly off screen: recorded as asked, not drawn
}

TEST(DrawRecorder, TheConsoleBackgroundIsRecordedByName) {
  std::vector<DrawRecord> drawn;
  SetDrawRecorder(&drawn);
  // The target is given by its edges, so its height is 20 - (-220) = 240. The part above the
  // screen is not clamped away, unlike in DrawGradientRect.
  DrawTextureRect(ConsoleTexture, {0, 0, 256, 128}, {0, -220, 640, 20}, 0.25f, true);
  SetDrawRecorder(nullptr);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].Name, "ConsoleTexture");
  EXPECT_EQ(drawn[0].Y, -220);
  EXPECT_EQ(drawn[0].Width, 640);
  EXPECT_EQ(drawn[0].Height, 240);
  EXPECT_FLOAT_EQ(drawn[0].Alpha, 0.25f);
}

TEST(NoDisplay, NothingToSaveAndAReportWithoutADeviceLine) {
  std::string folder = MakeTempFolder("graphics-nodisplay");
  AppFolder = folder;
  // The lines the tests before wrote, which the report's checks below would see.
  for (std::string& line : ConsoleLines) line.clear();
  EXPECT_FALSE(SavePresentedFrame(folder + "shot.png"));
  EXPECT_FALSE(PathExists(folder + "shot.png"));
  WriteVideoDriverInfo();
  EXPECT_EQ(ConsoleLines[36], "");
  EXPECT_EQ(ConsoleLines[37], "");
  EXPECT_EQ(ConsoleLines[38], "Video Adapter Technical Information:");
  EXPECT_EQ(ConsoleLines[39], "MaxActiveLights = 0");
  EXPECT_EQ(ConsoleLines[58], "MaxVolumeExtent = 0");
}

// A 4 x 2 picture: red, green, magenta (the transparent key), blue.
std::vector<uint32_t> KeyedPixels() {
  // Both rows are alike, so a pixel's colour depends on its column alone: column 2 is the magenta
  // one.
  return {0xFFFF0000, 0xFF00FF00, 0xFFFF00FF, 0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFFFF00FF, 0xFF0000FF};
}

// Each test gets its own headless display over a fresh folder. TearDown runs even after a failed
// ASSERT, so the display does not leak into the tests that need none. File names are appended
// straight to the folder's path.
class LoaderTest : public testing::Test {
 protected:
  void SetUp() override { folder = OpenHeadlessDisplay("graphics-loader"); }
  void TearDown() override { CloseHeadlessDisplay(); }
  std::string folder;
};

TEST_F(LoaderTest, EveryBitmapBecomesATextureUnderItsCaseFreeKey) {
  WriteFile(folder + "Soldier.bmp", MakeBmp(4, 2, KeyedPixels()));
  WriteFile(folder + "tank.BMP", MakeBmp(3, 5, std::vector<uint32_t>(15, 0xFF808080)));
  WriteFile(folder + "notes.txt", "not a picture");
  LoadGraphics();
  ASSERT_TRUE(DisplayReady());
  // Neither notes.txt nor the console.png that the fixture's folder holds gets into the table.
  EXPECT_EQ(Textures.size(), 2u);
  for (const char* name : {"soldier", "Soldier", "SOLDIER"}) {
    const Texture* texture = FindTexture(name);
    ASSERT_NE(texture, nullptr) << name;
    EXPECT_EQ(texture->Width, 4);
    EXPECT_EQ(texture->Height, 2);
  }
  ASSERT_NE(FindTexture("TANK"), nullptr);
  EXPECT_EQ(FindTexture("tank")->Height, 5);
  EXPECT_EQ(FindTexture("notes"), nullptr);
  EXPECT_EQ(ConsoleLines[59], "Graphics Loaded");

  // The magenta column lets the white panel under it show through.
  DrawGradientRect(0, 0, 20, 20, 1, 1, 1, 1);
  // A width and height of 0 draw the picture at its own size, so screen pixel (13, 11) is picture
  // column 3, row 1: blue.
  DrawSprite(10, 10, 0, 0, "SOLDIER", 0, 0, false, 1, 0, 1, 1, 1);
  EXPECT_EQ(BackBufferPixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(BackBufferPixel(11, 11), 0xFF00FF00u);
  EXPECT_EQ(BackBufferPixel(12, 10), 0xFFFFFFFFu);
  EXPECT_EQ(BackBufferPixel(13, 11), 0xFF0000FFu);

  // Once the display is gone the table and the fonts stay, and draw nothing.
  Font verdana = CreateFont("Verdana", 8, false, false, false, false);
  DrawText(verdana, "here", 0, 0, ColorWhite);
  ReleaseD3D();
  // The entry is still found by name, but its handle is null. The draws after this pass simply by
  // returning.
  EXPECT_EQ(FindTexture("soldier")->Handle, nullptr);
  DrawSprite(10, 10, 0, 0, "soldier", 0, 0, false, 1, 0, 1, 1, 1);
  DrawText(verdana, "gone", 0, 0, ColorWhite);
}

TEST_F(LoaderTest, ADuplicateKeyShowsTheErrorBoxAndEndsTheProgram) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows file names ignore case: CRATE.bmp is crate.bmp";
#else
  WriteFile(folder + "crate.bmp", MakeBmp(1, 1, {0xFF000000}));
  WriteFile(folder + "CRATE.bmp", MakeBmp(1, 1, {0xFF000000}));
  // The call runs in a child process, as it ends the program, and the pattern is matched against
  // what that child writes to stderr. Its debug.txt stays on disk for the checks below, while its
  // changes in memory are lost.
  EXPECT_EXIT(LoadGraphics(), testing::ExitedWithCode(1), "Skyrattler DX: Err: 457    \n");
  EXPECT_TRUE(PathExists(folder + "debug.txt"));
  EXPECT_EQ(ReadFile(folder + "debug.txt").find("Graphics Loaded"), std::string::npos);
#endif
}

TEST_F(LoaderTest, AFolderWithoutBitmapsFailsOnTheFolderName) {
  // The empty pattern accepts whatever is printed; the log read below is what tells the cause of
  // the exit.
  EXPECT_EXIT(LoadGraphics(), testing::ExitedWithCode(1), "");
  std::string log = ReadFile(folder + "debug.txt");
  EXPECT_NE(log.find("Error #53 in CreateTextureSurface"), std::string::npos) << log;
}

TEST_F(LoaderTest, TextureSurfacesKeyOnlyWhenAskedAndResizeByPoints) {
  WriteFile(folder + "keyed.bmp", MakeBmp(4, 2, KeyedPixels()));
  // Sizes of 0 keep the file's own size. The last argument picks the keying: 0 leaves magenta
  // opaque here, 2 makes it transparent.
  Texture plain = CreateTextureSurface(folder + "keyed.bmp", 0, 0, 0);
  Texture doubled = CreateTextureSurface(folder + "keyed.bmp", 8, 4, 2);
  EXPECT_EQ(plain.Width, 4);
  EXPECT_EQ(doubled.Width, 8);
  EXPECT_EQ(doubled.Height, 4);
  // LoadGraphics is not called in this test, so the textures are put into the table by hand for
  // DrawSprite to find by name.
  Textures["plain"] = plain;
  Textures["doubled"] = doubled;
  DrawSprite(0, 0, 0, 0, "plain", 0, 0, false, 1, 0, 1, 1, 1);
  DrawSprite(0, 10, 0, 0, "doubled", 0, 0, false, 1, 0, 1, 1, 1);
  EXPECT_EQ(BackBufferPixel(2, 0), 0xFFFF00FFu);  // no key: magenta stays
  // Doubled column 3 comes from source column 3 / 2 = 1, which is pure green; a smoothing resize
  // would have blended it with its neighbour.
  EXPECT_EQ(BackBufferPixel(3, 10), 0xFF00FF00u);
  EXPECT_EQ(BackBufferPixel(4, 13), 0u);  // keyed: the cleared back buffer shows
}

TEST_F(LoaderTest, AMissingOrBrokenPictureIsReported) {
  // It begins with the two letters of a BMP signature, so a check of those alone would let it
  // through.
  WriteFile(folder + "broken.bmp", "BM not really");
  EXPECT_EXIT(CreateTextureSurface(folder + "missing.bmp", 0, 0, 2), testing::ExitedWithCode(1), "");
  EXPECT_NE(ReadFile(folder + "debug.txt").find("Error #53 in CreateTextureSurface"), std::string::npos);
  EXPECT_EXIT(CreateTextureSurface(folder + "broken.bmp", 0, 0, 2), testing::ExitedWithCode(1), "");
  // Both failures may log the same error, so the file name is what ties this entry to the second
  // call.
  EXPECT_NE(ReadFile(folder + "debug.txt").find("broken.bmp"), std::string::npos);
}

}  // namespace
