// The classic flow: the order of a game frame, pausing, the two endings,
// the flashing title, the coloured frame with its fading message.
#include <gtest/gtest.h>

#include "classic_fixture.h"
#include "core/conventions.h"

namespace {

// The frame: four bands and two edges, rectangles that carry no name.
const std::vector<std::string> kFrameNames = {"", "", "", "", "", ""};

// At most count names from position from (fewer when the frame drew fewer).
std::vector<std::string> Slice(const std::vector<std::string>& names, size_t from, size_t count) {
  std::vector<std::string> part;
  // Both limits are tested, so a frame that drew too little gives a short list and a failed
  // comparison rather than a read past the end.
  for (size_t i = from; i < names.size() && i < from + count; ++i) part.push_back(names[i]);
  return part;
}

}  // namespace

TEST_F(ClassicTest, GameFrameRunsObjectsInOrderThenTheFrame) {
  ClassicBombs[0].Active = true;
  ClassicBombs[0].X = 10;
  ClassicBombs[0].Y = 100;
  ClassicBombs[0].VelY = 1;
  ClassicBombs[0].HitsLeft = 3;
  MessageText = "hello";
  MessageAlpha = 0.5f;
  RunClassicMode();
  std::vector<std::string> names = DrawnNames();
  // Field, bomb, the soldier spawned this frame, chopper, status lines.
  std::vector<std::string> objects = {"",           "",        "classic_bg", "classic_bomb", "classic_soldier",
                                      "classic_chopper", "SCORE: 0", "HIT: 0",   "MISSED: 0"};
  // Nine object entries, six frame rectangles and one message make 16. The exact count also
  // catches anything drawn in addition.
  ASSERT_EQ(names.size(), objects.size() + 7);
  EXPECT_EQ(Slice(names, 0, objects.size()), objects);
  EXPECT_EQ(Slice(names, objects.size(), 6), kFrameNames);
  EXPECT_EQ(names.back(), "hello");
  // One step of 2 from the starting x of 128.
  EXPECT_EQ(ClassicChopperX, 130);
  EXPECT_EQ(ClassicLiveSoldiers, 1);
  // The soldier enters at -32 and already walks one step in the frame that spawned it.
  EXPECT_EQ(ClassicSoldiers[0].X, -31);
  EXPECT_EQ(ClassicBombs[0].Y, 101);
}

TEST_F(ClassicTest, PausedGameShowsFieldAndStatusButMovesNothing) {
  Paused = true;
  ClassicBombs[0].Active = true;
  ClassicBombs[0].Y = 100;
  // Both ticks lie one past their intervals of 50 and 250 while the last ticks are 0, so both
  // timed steps are due.
  AnimTick = 51;
  FlashTick = 251;
  RunClassicMode();
  std::vector<std::string> names = DrawnNames();
  ASSERT_GE(names.size(), 7u);
  EXPECT_EQ(Slice(names, 0, 7),
            (std::vector<std::string>{"", "", "classic_bg", "SCORE: 0", "HIT: 0", "MISSED: 0", "* PAUSED *"}));
  EXPECT_EQ(ClassicChopperX, 128);
  EXPECT_EQ(ClassicLiveSoldiers, 0);
  EXPECT_EQ(ClassicBombs[0].Y, 100);
  // The timed steps go on while paused.
  EXPECT_EQ(ClassicChopperFrameY, 49);
  EXPECT_EQ(ClassicBombs[0].Age, 1);
  // The last tick takes the current tick, not the old one plus the interval, so time beyond the
  // interval is not carried over.
  EXPECT_EQ(LastAnimTick, 51);
  EXPECT_EQ(LastFlashTick, 251);
}

TEST_F(ClassicTest, TimedStepsRunOnlyPastTheirInterval) {
  // The comparison is strict: 50 and 250 do nothing, 51 and 251 trigger. The last row shows that a
  // long gap still gives one step, not twenty.
  struct Case {
    int32_t anim, flash;
    int16_t wantFrameY, wantAge;
  } cases[] = {{50, 250, 0, 0}, {51, 250, 49, 0}, {50, 251, 0, 1}, {1000, 1000, 49, 1}};
  for (const Case& c : cases) {
    // Every row needs a fresh state, because the row before may have moved the last ticks, the
    // frames and the bomb.
    SetUp();
    ClassicOver = true;  // the steps run on the end display too
    ClassicBombs[0] = ClassicBombRec{.Active = true};
    AnimTick = c.anim;
    FlashTick = c.flash;
    RunClassicMode();
    EXPECT_EQ(ClassicChopperFrameY, c.wantFrameY) << c.anim;
    EXPECT_EQ(ClassicBombs[0].Age, c.wantAge) << c.flash;
  }
}

TEST_F(ClassicTest, TenthMissEndsTheGameInTheSameFrame) {
  ClassicMissed = 9;
  ClassicSoldiers[0].Active = true;
  // One step takes this soldier to 408, the width of the field, where he counts as through and
  // makes the tenth miss.
  ClassicSoldiers[0].X = 407;
  ClassicSoldiers[0].Y = 355;
  ClassicLiveSoldiers = 1;
  RunClassicMode();
  EXPECT_TRUE(ClassicOver);
  EXPECT_EQ(ClassicMissed, 10);
  // The end texts are expected from the very frame of the tenth miss, so the end must be noticed
  // after the soldiers have moved.
  ASSERT_NE(FindDrawn("GAME OVER"), nullptr);
  EXPECT_NE(FindDrawn("FINAL SCORE: 0"), nullptr);
  // A lost game does not show the chopper on the end display.
  Drawn.clear();
  RunClassicMode();
  EXPECT_EQ(FindDrawn("classic_chopper"), nullptr);
  EXPECT_EQ(FindDrawn("SCORE: 0"), nullptr);
  EXPECT_EQ(Slice(DrawnNames(), 0, 4), (std::vector<std::string>{"", "", "classic_bg", "GAME OVER"}));
}

TEST_F(ClassicTest, AfterAWinTheChopperKeepsFlyingAndSinks) {
  // The winning score is set beforehand, so the first frame has to detect the win without a hit.
  ClassicScore = 100000;
  RunClassicMode();
  EXPECT_TRUE(ClassicOver);
  // Read after the winning frame, in which the chopper may still have flown sideways; from here on
  // x must hold.
  int16_t xAtWin = ClassicChopperX;
  // Sinking by 2 from 56 to 300 takes 122 frames, so 200 also prove that the chopper stops there.
  for (int i = 0; i < 200; ++i) RunClassicMode();
  EXPECT_EQ(ClassicChopperY, 300);
  EXPECT_EQ(ClassicChopperX, xAtWin);
  Drawn.clear();
  RunClassicMode();
  EXPECT_EQ(Slice(DrawnNames(), 0, 5), (std::vector<std::string>{"", "", "classic_bg", "classic_chopper",
                                                                  "WELL DONE! YOU HAVE BEATEN SKYRATTLER!"}));
  const DrawRecord* chopper = FindDrawn("classic_chopper");
  ASSERT_NE(chopper, nullptr);
  // Field coordinates are drawn 35 lower on the screen.
  EXPECT_EQ(chopper->Y, 300 + 35);
}

TEST_F(ClassicTest, PauseDoesNotHoldTheEndDisplay) {
  ClassicOver = true;
  ClassicScore = 100000;
  Paused = true;
  RunClassicMode();
  // Still sinks by 2 from 56 although the pause flag is set: the end display does not look at it.
  EXPECT_EQ(ClassicChopperY, 58);
  EXPECT_NE(FindDrawn("classic_chopper"), nullptr);
  EXPECT_NE(FindDrawn("PLAY AGAIN? (Y/N) "), nullptr);
  EXPECT_EQ(FindDrawn("* PAUSED *"), nullptr);
}

TEST_F(ClassicTest, BombsDroppedOnTheEndDisplayStayPutAndUnseen) {
  ClassicOver = true;
  ClassicSpaceKey();
  ASSERT_TRUE(ClassicBombs[0].Active);
  RunClassicMode();
  // The height at which it was dropped; bombs are neither moved nor drawn once the game is over.
  EXPECT_EQ(ClassicBombs[0].Y, 105);
  EXPECT_EQ(FindDrawn("classic_bomb"), nullptr);
}

TEST_F(ClassicTest, TitleFlashesRedYellowOrange) {
  ClassicScreen = ClassicTitleScreen;
  struct Case {
    int16_t phase;
    PackedColor color;
  } cases[] = {{1, PackColor(1, 1, 0, 1)}, {2, PackColor(1, 0.5f, 0, 1)}, {0, PackColor(1, 0, 0, 1)},
               {1, PackColor(1, 1, 0, 1)}};
  for (const Case& c : cases) {
    // One more than the 50 ms interval, so each pass advances the phase once: 0 to 1, 2, back to
    // 0, then 1.
    AnimTick += 51;
    Drawn.clear();
    RunClassicMode();
    EXPECT_EQ(LoopIndex, c.phase);
    EXPECT_EQ(ColorTitle, c.color) << c.phase;
    ASSERT_FALSE(Drawn.empty());
    EXPECT_EQ(Drawn[0].Name, "SKYRATTLER");
    EXPECT_EQ(Drawn[0].Font, "Terminal 32");
    EXPECT_EQ(Drawn[0].Colors[0], c.color);
  }
  // Within the 50 ms the phase holds.
  RunClassicMode();
  EXPECT_EQ(LoopIndex, 1);
}

TEST_F(ClassicTest, TitleTextsThenTheFrame) {
  ClassicScreen = ClassicTitleScreen;
  RunClassicMode();
  // Three texts and six frame rectangles; the asserted size protects the indexed reads below.
  ASSERT_GE(Drawn.size(), 9u);
  EXPECT_EQ(Drawn[0].X, 156);
  EXPECT_EQ(Drawn[0].Y, 119);
  EXPECT_EQ(Drawn[1].Name, "Press F2 to Play");
  EXPECT_EQ(Drawn[1].X, 244);
  EXPECT_EQ(Drawn[1].Y, 305);
  EXPECT_EQ(Drawn[1].Colors[0], ColorYellow);
  EXPECT_EQ(Drawn[1].Font, "Terminal 9");
  EXPECT_EQ(Drawn[2].Font, "Terminal 9");
  EXPECT_EQ(Drawn[2].Colors[0], ColorYellow);
  EXPECT_NE(Drawn[2].Name.find("Tinroof Hangar"), std::string::npos);
  EXPECT_EQ(Drawn[2].X, 221);
  EXPECT_EQ(Drawn[2].Y, 375);
  EXPECT_EQ(Slice(DrawnNames(), 3, 6), kFrameNames);
}

TEST_F(ClassicTest, FrameBandsInTheBackgroundColourAndBlackEdges) {
  // Three different levels, so that swapped colour channels would show.
  ClassicBackRed = 0.5f;
  ClassicBackGreen = 0.25f;
  ClassicBackBlue = 1;
  DrawClassicFrame();
  struct Band {
    int32_t x, y, w, h;
    PackedColor color;
  } bands[] = {
      {0, 0, 112, 480, PackColor(0.5f, 0.25f, 1, 1)},  {0, 0, 640, 31, PackColor(0.5f, 0.25f, 1, 1)},
      {528, 0, 116, 480, PackColor(0.5f, 0.25f, 1, 1)}, {0, 445, 640, 39, PackColor(0.5f, 0.25f, 1, 1)},
      {112, 31, 4, 413, PackColor(0, 0, 0, 1)},         {524, 31, 4, 413, PackColor(0, 0, 0, 1)},
  };
  ASSERT_GE(Drawn.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Drawn[i].What, DrawRecord::ColorRect) << i;
    EXPECT_EQ(Drawn[i].X, bands[i].x) << i;
    EXPECT_EQ(Drawn[i].Y, bands[i].y) << i;
    EXPECT_EQ(Drawn[i].Width, bands[i].w) << i;
    EXPECT_EQ(Drawn[i].Height, bands[i].h) << i;
    // All corners are compared, which rules out a gradient.
    for (PackedColor corner : Drawn[i].Colors) EXPECT_EQ(corner, bands[i].color) << i;
  }
}

TEST_F(ClassicTest, MessageFadesInOverTwentyFramesThenOut) {
  PostMessage("Sound Disabled");
  // The message gains 0.05 a frame. After 19 frames it stands near 0.95 and must still be rising;
  // the twentieth brings it to full and turns it round.
  for (int frame = 1; frame <= 19; ++frame) {
    Drawn.clear();
    DrawClassicFrame();
    EXPECT_TRUE(MessageRising) << frame;
  }
  DrawClassicFrame();
  EXPECT_FALSE(MessageRising);
  EXPECT_EQ(MessageAlpha, 1.0f);
  Drawn.clear();
  DrawClassicFrame();
  // Fading out is five times slower than fading in, 0.01 a frame, so it takes about a hundred
  // frames.
  EXPECT_FLOAT_EQ(MessageAlpha, 0.99f);
  ASSERT_FALSE(Drawn.empty());
  EXPECT_EQ(Drawn.back().Name, "Sound Disabled");
  EXPECT_EQ(Drawn.back().X, 5);
  EXPECT_EQ(Drawn.back().Y, 5);
  EXPECT_EQ(Drawn.back().Font, "Arial Black 8");
  EXPECT_EQ(Drawn.back().Colors[0], PackColor(1, 1, 1, 0.99f));
  // The single-precision steps leave a trace of opacity after the hundredth.
  for (int frame = 2; frame <= 100; ++frame) DrawClassicFrame();
  EXPECT_LT(MessageAlpha, 0.001f);
  DrawClassicFrame();
  // Exactly zero is required, so the last step must clamp the remainder; the text is cleared in
  // the same frame.
  EXPECT_EQ(MessageAlpha, 0.0f);
  EXPECT_EQ(MessageText, "");
}

TEST_F(ClassicTest, NewMessageReplacesAFadingOneFromNothing) {
  PostMessage("Game Paused");
  // Twenty frames up and ten down leave the opacity near 0.9, so the message is on its way out
  // when the next one arrives.
  for (int frame = 0; frame < 30; ++frame) DrawClassicFrame();
  PostMessage("Game Unpaused");
  EXPECT_EQ(MessageText, "Game Unpaused");
  EXPECT_EQ(MessageAlpha, 0.0f);
  EXPECT_TRUE(MessageRising);
  DrawClassicFrame();
  // One rising step from zero. Had the old opacity been kept, the value would be far higher.
  EXPECT_FLOAT_EQ(MessageAlpha, 0.05f);
}
