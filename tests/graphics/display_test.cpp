// The headless display: what sprites, panels and text put into the back
// buffer, the frame cycle, fades, resets and the driver report.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "graphics/display.h"
#include "graphics/driverinfo.h"
#include "graphics/fonts.h"
#include "graphics/fades.h"
#include "graphics/gamma.h"
#include "graphics/quadmath.h"
#include "graphics/render_device.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "platform/events.h"
#include "platform/system.h"
#include "images_fixture.h"
#include "test_support.h"

namespace {

class DisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = OpenHeadlessDisplay("graphics-display");
    // 8 x 4: left half red, right half green.
    std::vector<uint32_t> halves(32);
    for (int i = 0; i < 32; ++i) halves[i] = (i % 8) < 4 ? 0xFFFF0000 : 0xFF00FF00;
    WriteFile(folder + "halves.bmp", MakeBmp(8, 4, halves));
    WriteFile(folder + "white.bmp", MakeBmp(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)));
    LoadGraphics();
  }
  void TearDown() override { CloseHeadlessDisplay(); }
  std::vector<uint32_t> Saved(const std::string& name) {
    EXPECT_TRUE(SavePresentedFrame(folder + name));
    ImagePixels image;
    std::string error;
    EXPECT_TRUE(DecodeImage(ReadFile(folder + name), image, error)) << error;
    EXPECT_EQ(image.Width, 640);
    EXPECT_EQ(image.Height, 480);
    return image.Pixels;
  }
  std::string folder;
};

uint32_t Red(uint32_t p) { return (p >> 16) & 0xFF; }

TEST_F(DisplayTest, StartsWithItsLogLineAClearBackBufferAndTheDisplaysOwnRamp) {
  EXPECT_TRUE(DisplayReady());
  EXPECT_EQ(ConsoleLines[58], "Direct3D Initalized (Fullscreen)");
  EXPECT_NE(ReadFile(folder + "debug.txt").find("Direct3D Initalized (Fullscreen)\r\n"), std::string::npos);
  EXPECT_EQ(ColorWhite, 0xFFFFFFFFu);
  // A 640 x 480 back buffer, all black before anything is drawn.
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(ReadBackBuffer(pixels));
  ASSERT_EQ(pixels.size(), 640u * 480u);
  for (uint32_t p : pixels) ASSERT_EQ(p & 0xFFFFFF, 0u);
  EXPECT_EQ(ScreenWidth, 640);
  EXPECT_EQ(ScreenHeight, 480);
  EXPECT_TRUE(GammaEnabled);
  // The display's own ramp, not the brightness-1 one the fades leave behind.
  EXPECT_EQ(SavedGammaRamp.Red[1], 257);
  EXPECT_EQ(SavedGammaRamp.Green[128], 128 * 257);
  EXPECT_EQ(SavedGammaRamp.Blue[255], 65535);
}

TEST_F(DisplayTest, SpritesLandWhereTheRulesSay) {
  std::string logBefore = ReadFile(folder + "debug.txt");
  DrawSprite(10, 10, 0, 0, "halves", 0, 0, false, 1, 0, 1, 1, 1);     // own size
  DrawSprite(30, 10, 16, 8, "halves", 0, 0, false, 1, 0, 1, 1, 1);    // stretched twice
  DrawSprite(60, 10, 4, 4, "halves", 4, 0, true, 1, 0, 1, 1, 1);      // sheet cut: the green half
  DrawSprite(-6, 40, 0, 0, "halves", 0, 0, false, 1, 0, 1, 1, 1);     // partly left of the screen
  DrawSprite(80, 10, 0, 0, "missing", 0, 0, false, 1, 0, 1, 1, 1);    // draws nothing
  EXPECT_EQ(BackBufferPixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(BackBufferPixel(17, 13), 0xFF00FF00u);
  EXPECT_EQ(BackBufferPixel(18, 10), 0u);
  EXPECT_EQ(BackBufferPixel(37, 17), 0xFFFF0000u);
  EXPECT_EQ(BackBufferPixel(38, 17), 0xFF00FF00u);
  EXPECT_EQ(BackBufferPixel(45, 17), 0xFF00FF00u);
  EXPECT_EQ(BackBufferPixel(46, 10), 0u);
  EXPECT_EQ(BackBufferPixel(60, 10), 0xFF00FF00u);
  EXPECT_EQ(BackBufferPixel(64, 10), 0u);
  EXPECT_EQ(BackBufferPixel(0, 40), 0xFF00FF00u);  // columns 6 and 7 remain
  EXPECT_EQ(BackBufferPixel(2, 40), 0u);
  EXPECT_EQ(BackBufferPixel(80, 10), 0u);
  EXPECT_EQ(ReadFile(folder + "debug.txt"), logBefore);  // a missing name leaves no trace
}

TEST_F(DisplayTest, RotationTurnsClockwiseAboutTheDestinationCentre) {
  // 8 x 4 at (100, 100), centre (4, 2): a quarter turn stands it up about
  // (104, 102), the red left half on top.
  DrawSprite(100, 100, 8, 4, "halves", 0, 0, false, 1, std::numbers::pi_v<float> / 2, 1, 1, 1);
  EXPECT_EQ(BackBufferPixel(103, 99), 0xFFFF0000u);
  EXPECT_EQ(BackBufferPixel(104, 104), 0xFF00FF00u);
  EXPECT_EQ(BackBufferPixel(100, 101), 0u);
  EXPECT_EQ(BackBufferPixel(107, 101), 0u);
  // Without a size the centre is the corner: a half turn swings it up-left.
  ClearBackBuffer();
  DrawSprite(200, 200, 0, 0, "halves", 0, 0, false, 1, std::numbers::pi_v<float>, 1, 1, 1);
  EXPECT_EQ(BackBufferPixel(193, 197), 0xFF00FF00u);
  EXPECT_EQ(BackBufferPixel(198, 197), 0xFFFF0000u);
  EXPECT_EQ(BackBufferPixel(201, 201), 0u);
}

TEST_F(DisplayTest, TintAndAlphaMultiplyTheTexels) {
  DrawGradientRect(0, 0, 100, 100, 0, 0, 1, 1);  // blue ground
  DrawSprite(10, 10, 0, 0, "white", 0, 0, false, 1, 0, 1, 0.5f, 0);
  DrawSprite(20, 10, 0, 0, "white", 0, 0, false, 0.5f, 0, 1, 1, 1);
  uint32_t tinted = BackBufferPixel(10, 10);
  EXPECT_EQ(Red(tinted), 255u);
  EXPECT_NEAR(double((tinted >> 8) & 0xFF), 128, 1);
  EXPECT_EQ(tinted & 0xFF, 0u);
  uint32_t half = BackBufferPixel(20, 10);
  EXPECT_NEAR(double(Red(half)), 128, 1);
  EXPECT_EQ(half & 0xFF, 255u);
}

TEST_F(DisplayTest, PanelsShadeRowByRowAndClampToTheScreen) {
  DrawGradientRect(0, 0, 640, 480, 1, 0, 0, 1, 0, 0, 1);
  Rect whole = {0, 0, 640, 480};
  for (int y : {0, 1, 239, 240, 478, 479}) {
    PackedColor expect = GradientRowColor(whole, 0xFFFF0000, 0xFF0000FF, y);
    EXPECT_EQ(BackBufferPixel(0, y), expect) << y;
    EXPECT_EQ(BackBufferPixel(639, y), expect) << y;
  }
  ClearBackBuffer();
  EXPECT_EQ(BackBufferPixel(320, 240), 0u);
  const PackedColor green[4] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
  BlitColorRect({-5, -5, 0, 0}, green);
  EXPECT_EQ(BackBufferPixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(BackBufferPixel(639, 479), 0xFF00FF00u);
  ClearBackBuffer();
  DrawGradientRect(-20, -20, 120, 70, 1, 1, 1, 0.5f);
  EXPECT_NEAR(double(Red(BackBufferPixel(0, 0))), 128, 1);
  EXPECT_EQ(BackBufferPixel(100, 10), 0u);
  EXPECT_EQ(BackBufferPixel(10, 50), 0u);
}

TEST_F(DisplayTest, FourDifferentCornersBlendAcross) {
  const PackedColor corners[4] = {0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFFFFFFFF};
  BlitColorRect({100, 100, 200, 200}, corners);
  uint32_t topLeft = BackBufferPixel(100, 100), topRight = BackBufferPixel(199, 100);
  EXPECT_GT(Red(topLeft), 240u);
  EXPECT_GT((topRight >> 8) & 0xFF, 240u);
  EXPECT_EQ(BackBufferPixel(200, 150), 0u);
}

TEST_F(DisplayTest, TheSavedFrameIsThePresentedPictureThroughTheRamp) {
  EXPECT_FALSE(SavePresentedFrame(folder + "none.png"));  // nothing presented yet
  DrawGradientRect(0, 0, 64, 64, 1, 1, 1, 1);
  PresentBackBuffer();
  ClearBackBuffer();  // drawing the next frame does not change what was shown
  std::vector<uint32_t> shown = Saved("frame.png");
  // Before any fade the display's own ramp shows every level as it is.
  EXPECT_EQ(shown[0] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(shown[64] & 0xFFFFFF, 0u);

  DrawGradientRect(0, 0, 64, 64, 1, 1, 1, 1);
  PresentBackBuffer();
  // Brightness 1 ends at 65025 of 65535: white shows as 253.
  SetGammaRamp(1, 1, 1);
  shown = Saved("full.png");
  EXPECT_EQ(shown[0] & 0xFFFFFF, 0xFDFDFDu);
  SetGammaRamp(0.5f, 1, 0);
  shown = Saved("half.png");
  EXPECT_EQ(shown[10 * 640 + 10] & 0xFFFFFF, 0x7FFD00u);
}

TEST_F(DisplayTest, FadesPresentEveryStepAndDivideTheCallersValues) {
  uint32_t before = GetTickCount();
  float r = 1, g = 1, b = 1;
  FadeOut(50, r, g, b);
  EXPECT_EQ(GetTickCount() - before, 51u * 16);  // fifty steps and the black one
  EXPECT_FLOAT_EQ(r, 0.02f);
  EXPECT_FLOAT_EQ(b, 0.02f);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(CurrentGammaRamp.Green[i], 0) << i;

  float fr = 1, fg = 0.5f, fb = 1;
  FadeIn(1, fr, fg, fb);
  EXPECT_FLOAT_EQ(fg, 0.5f);
  EXPECT_EQ(CurrentGammaRamp.Red[255], 65025);
  EXPECT_EQ(CurrentGammaRamp.Green[255], 32512);  // 32512.5 to even

  float fr4 = 1, fg4 = 1, fb4 = 2;
  FadeIn(4, fr4, fg4, fb4);
  EXPECT_FLOAT_EQ(fb4, 0.5f);
  EXPECT_EQ(CurrentGammaRamp.Blue[255], 65535);  // 2 x 65025, held at the top

  ReleaseD3D();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(CurrentGammaRamp.Blue[i], SavedGammaRamp.Blue[i]) << i;
}

TEST(Fades, TheLongestFadeEnds) {
  // No display: every ramp is built and given, nothing is presented.
  ASSERT_FALSE(DisplayReady());
  GammaEnabled = true;
  float r = 1, g = 1, b = 1;
  FadeIn(32767, r, g, b);
  EXPECT_FLOAT_EQ(r, float(1 / 32767.0));
  EXPECT_NEAR(CurrentGammaRamp.Red[255], 65025, 8);  // summed in single precision
  FadeOut(32767, r, g, b);
  EXPECT_EQ(CurrentGammaRamp.Red[255], 0);
}

TEST_F(DisplayTest, ZeroFadeStepsEndTheProgram) {
  float r = 1, g = 1, b = 1;
  EXPECT_EXIT(FadeIn(0, r, g, b), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(FadeOut(0, r, g, b), testing::ExitedWithCode(1), "");
  std::string log = ReadFile(folder + "debug.txt");
  EXPECT_NE(log.find("Error #11 in modD3D.FadeIn()"), std::string::npos) << log;
}

TEST_F(DisplayTest, TextDrawsClipsAndKeepsItsLines) {
  Font terminal = CreateFont("Terminal", 9, false, false, false, false);
  EXPECT_EQ(FontLabel(terminal), "Terminal 9");
  EXPECT_EQ(TextWidth(terminal, "0123456789"), 80);
  EXPECT_EQ(TextWidth(terminal, "iiii"), TextWidth(terminal, "MMMM"));
  int32_t line = TextLineHeight(terminal);
  ASSERT_GT(line, 8);

  auto inked = [](int left, int top, int right, int bottom) {
    std::vector<uint32_t> pixels;
    ReadBackBuffer(pixels);
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, 480); ++y)
      for (int x = std::max(left, 0); x < std::min(right, 640); ++x) count += pixels[y * 640 + x] != 0;
    return count;
  };
  DrawText(terminal, "", 10, 10, ColorWhite);
  EXPECT_EQ(inked(0, 0, 640, 480), 0);
  DrawText(terminal, "AB\r\nCD", 10, 10, ColorWhite);
  EXPECT_GT(inked(10, 10, 26, 10 + line), 0);
  EXPECT_GT(inked(10, 10 + line, 26, 10 + 2 * line), 0);
  EXPECT_EQ(inked(26, 10, 640, 480) + inked(0, 10 + 2 * line, 640, 480), 0);

  ClearBackBuffer();
  DrawText(terminal, "WWWWWWWWWWWWWWWWWWWW", 600, 100, ColorWhite);  // cut at the edge, not wrapped
  EXPECT_GT(inked(632, 100, 640, 100 + line), 0);
  EXPECT_EQ(inked(0, 100 + line, 640, 480) + inked(0, 0, 600, 480), 0);

  // The layout rectangle is one screen wide and high from the text's corner:
  // a text that starts off screen ends short of the right and bottom edges.
  ClearBackBuffer();
  std::string wide(100, 'W'), tall;
  for (int i = 0; i < 100; ++i) tall += "W\r\n";
  DrawText(terminal, wide, -100, 200, ColorWhite);
  DrawText(terminal, tall, 300, -100, ColorWhite);
  EXPECT_GT(inked(500, 200, 540, 200 + line), 0);
  EXPECT_EQ(inked(540, 200, 640, 200 + line), 0);
  EXPECT_GT(inked(300, 300, 310, 380), 0);
  EXPECT_EQ(inked(300, 380, 310, 480), 0);

  ClearBackBuffer();
  DrawText(terminal, "HH", -4, -3, PackColor(1, 0, 0, 1));
  EXPECT_GT(inked(0, 0, 12, line), 0);
  std::vector<uint32_t> pixels;
  ReadBackBuffer(pixels);
  for (uint32_t p : pixels) ASSERT_EQ(p & 0xFFFF, 0u);  // the colour is the text's
}

TEST_F(DisplayTest, EveryFaceFindsAnInstalledStandIn) {
  for (const char* face : {"Terminal", "Arial Black", "Verdana", "No Such Face Anywhere"}) {
    Font font = CreateFont(face, 12, false, false, false, false);
    EXPECT_FALSE(FontFaceFile(font).empty()) << face;
    EXPECT_GT(TextWidth(font, "Skyrattler"), 0) << face;
    DrawText(font, "Skyrattler", 0, 0, ColorWhite);
  }
  Font big = CreateFont("Terminal", 32, false, false, false, false);
  EXPECT_EQ(TextWidth(big, "0"), 28);  // eight pixels per nine points
  EXPECT_GT(TextWidth(CreateFont("Arial Black", 12, false, false, false, false), "Skyrattler"),
            TextWidth(CreateFont("Verdana", 12, false, false, false, false), "Skyrattler"));
  std::vector<DrawRecord> drawn;
  SetDrawRecorder(&drawn);
  DrawText(big, "Paused", 3, 4, ColorYellow);
  SetDrawRecorder(nullptr);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].What, DrawRecord::Text);
  EXPECT_EQ(drawn[0].Name, "Paused");
  EXPECT_EQ(drawn[0].Font, "Terminal 32");
  EXPECT_EQ(drawn[0].Colors[0], ColorYellow);
}

// Texts from mission packs made on Windows use the code page's 0x80 to 0x9F:
// the euro sign, curly quotes, dashes, a few letters. Each draws as its
// character; the five bytes the code page leaves unused draw nothing.
TEST_F(DisplayTest, WindowsCodePageCharactersDrawAsTheirGlyphs) {
  Font verdana = CreateFont("Verdana", 8, false, false, false, false);
  Font terminal = CreateFont("Terminal", 9, false, false, false, false);
  for (int byte = 0x80; byte <= 0x9F; ++byte) {
    std::string text(1, static_cast<char>(byte));
    bool unused = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
    EXPECT_EQ(TextWidth(verdana, text) > 0, !unused);
    EXPECT_EQ(TextWidth(terminal, text) > 0, !unused);
  }
  ClearBackBuffer();
  DrawText(verdana, "Pilot\x92s \x80" "100", 10, 10, ColorWhite);
  std::vector<uint32_t> pixels;
  ReadBackBuffer(pixels);
  auto inkedColumns = [&](int left, int right) {
    int count = 0;
    for (int x = left; x < right; ++x)
      for (int y = 10; y < 10 + TextLineHeight(verdana); ++y)
        if (pixels[y * 640 + x] != 0) {
          ++count;
          break;
        }
    return count;
  };
  int apostrophe = 10 + TextWidth(verdana, "Pilot"), euro = 10 + TextWidth(verdana, "Pilot\x92s ");
  EXPECT_GT(inkedColumns(apostrophe, apostrophe + TextWidth(verdana, "\x92")), 0) << "no right quote";
  EXPECT_GT(inkedColumns(euro, euro + TextWidth(verdana, "\x80")), 1) << "no euro sign";
}

// The renderer may lose its targets; every texture and font made before
// draws as before afterwards, the console's unfiltered background included
// (its file is long deleted by then).
TEST_F(DisplayTest, AResetKeepsEveryTextureAndFont) {
  Texture console = CreateTextureSurface(folder + "console.png", 256, 128, 0);
  DeleteFile(folder + "console.png");
  Font verdana = CreateFont("Verdana", 8, false, false, false, false);
  DrawText(verdana, "before", 0, 400, ColorWhite);  // its glyphs are on the device now
  RenderTargetsReset = true;
  PrepareFrame();
  EXPECT_FALSE(RenderTargetsReset);
  DrawTextureRect(console, {0, 0, 256, 128}, {0, 0, 640, 240}, 1, true);
  EXPECT_EQ(BackBufferPixel(320, 120), 0xFF204060u);
  DrawSprite(0, 300, 0, 0, "halves", 0, 0, false, 1, 0, 1, 1, 1);
  EXPECT_EQ(BackBufferPixel(0, 300), 0xFFFF0000u);
  DrawText(verdana, "WWW", 0, 400, ColorWhite);
  int inked = 0;
  for (int y = 400; y < 400 + TextLineHeight(verdana); ++y)
    for (int x = 0; x < TextWidth(verdana, "WWW"); ++x) inked += BackBufferPixel(x, y) != 0;
  EXPECT_GT(inked, 0);
}

TEST_F(DisplayTest, TheDriverReportHasEveryLabelInOrder) {
  WriteVideoDriverInfo();
  const char* labels[] = {"MaxActiveLights = ", "MaxAnsiotropy = ", "MaxPixelShaderValue = ", "MaxPointSize = ",
                          "MaxPrimitiveCount = ", "MaxSimultaneousTextures = ", "MaxStreams = ",
                          "MaxStreamsStrite = ", "MaxTextureAspectRatio = ", "MaxTextureBlendStages = ",
                          "MaxTextureHeight = ", "MaxTextureWidth = ", "MaxTextureRepeat = ",
                          "MaxUserClipPlanes = ", "MaxVertexBlendMatrices = ", "MaxVertexBlendMatrixIndex = ",
                          "MaxVertexIndex = ", "MaxVertexShaderConst = ", "MaxVertexW = ", "MaxVolumeExtent = "};
  // 24 lines end at 59 (60 is always left empty).
  EXPECT_EQ(ConsoleLines[36], "");
  EXPECT_EQ(ConsoleLines[37], "Video Adapter Technical Information:");
  EXPECT_EQ(ConsoleLines[38], "Device Type: D3DDEVTYPE_SW");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ConsoleLines[39 + i].rfind(labels[i], 0), 0u) << ConsoleLines[39 + i];
  EXPECT_EQ(ConsoleLines[59], "");
  EXPECT_EQ(ConsoleLines[57], "MaxVertexW = 1");
  EXPECT_NE(ReadFile(folder + "debug.txt").find("MaxVolumeExtent = 0\r\n\r\n"), std::string::npos);
}

}  // namespace
