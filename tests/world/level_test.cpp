// The camera, the level name and the backdrop in both looks.
#include "platform/random.h"
#include "world_fixture.h"

namespace {

using LevelTest = WorldTest;

// The cases follow ScrollX = ChopperX - 273, held between 0 and 1920: 1231 gives 958, and 2193 is
// the first position to reach 1920.
TEST_F(LevelTest, CameraKeepsChopperMidScreenWithinTheStrip) {
  struct Case {
    int16_t chopperX, scrollX;
  } cases[] = {{0, 0}, {273, 0}, {274, 1}, {1231, 958}, {2192, 1919}, {2193, 1920}, {2432, 1920}};
  for (const Case& c : cases) {
    ChopperX = c.chopperX;
    // 777 is no case's answer, so a camera that leaves ScrollX alone at either stop fails.
    ScrollX = 777;
    UpdateCamera();
    EXPECT_EQ(ScrollX, c.scrollX) << "ChopperX " << c.chopperX;
  }
}

TEST_F(LevelTest, ChopperAtTheRightLimitIsDrawnAt512) {
  ChopperX = 2432;
  // The sprite is placed relative to ScrollX, so the camera must move first: 2432 - 1920 = 512.
  UpdateCamera();
  DrawChopper();
  ASSERT_EQ(Drawn(DrawRecord::Sprite, "chopper").size(), 1u);
  EXPECT_EQ(Drawn(DrawRecord::Sprite, "chopper")[0].X, 512);
}

// One index pair reads a different adjective for each theme: adjective 0 with noun 2 is SNOWY
// RIDGE in theme 1 and SHADOW RIDGE in theme 0. The cases cover all four adjectives of both
// themes.
TEST_F(LevelTest, LevelNameTakesTheThemesListAtTheSameIndex) {
  struct Case {
    int16_t theme, adjective, noun;
    const char* name;
  } cases[] = {{1, 0, 2, "SNOWY RIDGE"},      {0, 0, 2, "SHADOW RIDGE"},
               {1, 1, 1, "AVALANCHE MOUNTAINS"}, {0, 3, 4, "DUSTY HILLS"},
               {1, 3, 2, "ICE RIDGE"},        {0, 2, 3, "LEAFY CANYON"},
               {0, 1, 0, "SUNSET VALLEY"},    {1, 2, 0, "FROST VALLEY"}};
  for (const Case& c : cases) {
    LevelTheme = c.theme;
    LevelAdjectiveIndex = c.adjective;
    LevelNounIndex = c.noun;
    EXPECT_EQ(LevelName(), c.name);
  }
}

TEST_F(LevelTest, MakeLevelNameDrawsEveryIndexInRange) {
  bool adjectiveSeen[4] = {}, nounSeen[5] = {};
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SetRandomSeed(seed);
    MakeLevelName();
    // These checks assert because the two values index the local arrays below; going on with a bad
    // one would write outside them.
    ASSERT_GE(LevelAdjectiveIndex, 0);
    ASSERT_LE(LevelAdjectiveIndex, 3);
    ASSERT_GE(LevelNounIndex, 0);
    ASSERT_LE(LevelNounIndex, 4);
    adjectiveSeen[LevelAdjectiveIndex] = nounSeen[LevelNounIndex] = true;
  }
  for (bool seen : adjectiveSeen) EXPECT_TRUE(seen);
  for (bool seen : nounSeen) EXPECT_TRUE(seen);
}

TEST_F(LevelTest, SameSeedGivesTheSameName) {
  SetRandomSeed(42);
  MakeLevelName();
  std::string first = LevelName();
  // Seeding again restarts the random sequence; without it the second name would come from later
  // draws.
  SetRandomSeed(42);
  MakeLevelName();
  EXPECT_EQ(LevelName(), first);
}

TEST_F(LevelTest, CloudDriftWrapsAt400) {
  // 400 is also the width of one cloud tile, so going from 399 back to 0 moves the row by a whole
  // tile and shows no jump.
  CloudDrift = 398;
  StepCloudDrift();
  EXPECT_EQ(CloudDrift, 399);
  StepCloudDrift();
  EXPECT_EQ(CloudDrift, 0);
}

TEST_F(LevelTest, GameLookDrawsSkyCloudsHillsGroundInOrder) {
  ScrollX = 958;
  CloudDrift = 123;
  LevelTheme = 1;
  DrawBackground();
  // One sky, 8 clouds, 7 hills and 41 ground tiles make 57 records. The assert guards the fixed
  // indexes used below.
  ASSERT_EQ(drawn.size(), 1u + 8 + 7 + 41);
  EXPECT_EQ(drawn[0].What, DrawRecord::ColorRect);
  EXPECT_EQ(drawn[0].X, 0);
  EXPECT_EQ(drawn[0].Y, 0);
  EXPECT_EQ(drawn[0].Width, 640);
  EXPECT_EQ(drawn[0].Height, 480);
  EXPECT_EQ(drawn[0].Colors[1], PackColor(158 / 255.0f, 227 / 255.0f, 254 / 255.0f, 1));
  EXPECT_EQ(drawn[0].Colors[0], PackColor(53 / 255.0f, 198 / 255.0f, 253 / 255.0f, 1));
  // Clouds need one tile more than the hills because the drift shifts them up to 399 further left:
  // 1920 + 399 + 640 = 2959 pixels, more than seven tiles of 400 cover.
  for (int i = 0; i < 8; ++i) {
    const DrawRecord& cloud = drawn[1 + i];
    EXPECT_EQ(cloud.Name, "bgcloud");
    EXPECT_EQ(cloud.X, 400 * i - 958 - 123);
    EXPECT_EQ(cloud.Y, 224);
    EXPECT_EQ(cloud.Width, 400);
    EXPECT_EQ(cloud.Height, 192);
    EXPECT_TRUE(cloud.SheetMode);
  }
  for (int i = 0; i < 7; ++i) {
    const DrawRecord& hill = drawn[9 + i];
    EXPECT_EQ(hill.Name, "bg2");
    EXPECT_EQ(hill.X, 400 * i - 958);
    EXPECT_EQ(hill.Y, 288);
    EXPECT_EQ(hill.Red, 1.0f);
  }
  for (int i = 0; i < 41; ++i) {
    const DrawRecord& ground = drawn[16 + i];
    EXPECT_EQ(ground.Name, "ground1");
    EXPECT_EQ(ground.X, 64 * i - 958);
    EXPECT_EQ(ground.Y, 448);
    EXPECT_EQ(ground.Width, 64);
    EXPECT_EQ(ground.Height, 32);
  }
  // The game look only reads ScrollX, while the menu look sets it to 0.
  EXPECT_EQ(ScrollX, 958);
}

TEST_F(LevelTest, ThemeZeroUsesTheGreenLand) {
  LevelTheme = 0;
  DrawBackground();
  EXPECT_EQ(Drawn(DrawRecord::Sprite, "bg").size(), 7u);
  EXPECT_EQ(Drawn(DrawRecord::Sprite, "ground2").size(), 41u);
}

TEST_F(LevelTest, MenuLookIsABlackSilhouetteOfTheLeftEnd) {
  for (int16_t screen : {ScreenFrontEnd, ScreenAbout}) {
    // The recorder keeps adding to the same vector, so the second screen would otherwise be
    // counted on top of the first.
    drawn.clear();
    Screen = screen;
    ScrollX = 1500;
    LevelTheme = 0;
    DrawBackground();
    EXPECT_EQ(ScrollX, 0);
    EXPECT_EQ(Drawn(DrawRecord::Sprite, "bgcloud").size(), 0u);
    ASSERT_EQ(drawn.size(), 1u + 7 + 41);
    EXPECT_EQ(drawn[0].Colors[1], PackColor(104 / 255.0f, 198 / 255.0f, 253 / 255.0f, 1));
    EXPECT_EQ(drawn[0].Colors[0], PackColor(38 / 255.0f, 172 / 255.0f, 253 / 255.0f, 1));
    // With theme 0 the game look draws "bg", but the menu look takes "bg2" together with
    // "ground2".
    auto hills = Drawn(DrawRecord::Sprite, "bg2");
    auto ground = Drawn(DrawRecord::Sprite, "ground2");
    ASSERT_EQ(hills.size(), 7u);
    ASSERT_EQ(ground.size(), 41u);
    EXPECT_EQ(hills[0].X, 0);
    EXPECT_EQ(ground[40].X, 2560);
    for (const DrawRecord& r : hills) EXPECT_EQ(r.Red + r.Green + r.Blue, 0.0f);
    for (const DrawRecord& r : ground) EXPECT_EQ(r.Red + r.Green + r.Blue, 0.0f);
  }
}

}  // namespace
