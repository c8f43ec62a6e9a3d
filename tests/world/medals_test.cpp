// Medals by accuracy and the score table as the results screen draws it.
#include "forces/forces_fixture.h"
#include "world/medals.h"

using MedalsTest = ForcesTest;

TEST_F(MedalsTest, MedalThresholds) {
  // The medal follows hits per hundred bombs dropped: from 50 it is 1, from 70 it is 2, from 100
  // it is 3 and from 250 it is 4. So 4 of 6 (66) gives 1, and 20 of 8 (250) gives 4. With nothing
  // dropped the medal is 0, whatever the hits.
  struct Case {
    int16_t hits, dropped, medal;
  } cases[] = {{0, 0, 0},  {50, 0, 0},  {49, 100, 0}, {50, 100, 1}, {69, 100, 1},  {70, 100, 2},
               {99, 100, 2}, {100, 100, 3}, {249, 100, 3}, {250, 100, 4}, {4, 6, 1}, {7, 10, 2},
               {8, 8, 3},  {20, 8, 4},  {18, 8, 3},   {2, 2, 3},    {5, 2, 4},     {1, 3, 0}};
  for (const Case& c : cases) EXPECT_EQ(MedalFor(c.hits, c.dropped), c.medal) << c.hits << "/" << c.dropped;
}

TEST_F(MedalsTest, StarColours) {
  struct Case {
    int16_t level;
    float r, g, b;
  } cases[] = {{1, 0.54f, 0.21f, 0}, {2, 0.5f, 0.5f, 0.5f}, {3, 1, 1, 0}, {4, 1, 1, 1}};
  for (const Case& c : cases) {
    float r, g, b;
    MedalColour(c.level, r, g, b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }
  // Medal levels run from 1 to 4; 0 and 5 lie just outside and must draw nothing.
  DrawMedalStar(0, 1, 1, 1);
  DrawMedalStar(5, 1, 1, 1);
  EXPECT_TRUE(Drawn.empty());
}

TEST_F(MedalsTest, ScoreTableRowsStarsScoresThenNames) {
  FillDefaultHighScores();
  Difficulty = 2;
  FadeAlpha = 0.5f;
  DrawScoreTable(PackColor(1, 1, 1, 0.5f));
  // Four stars (row 4 has medal 0), five scores, five names.
  ASSERT_EQ(Drawn.size(), 14u);
  // The records come in column order, not row by row: stars at 0 to 3, scores at 4 to 8, names at
  // 9 to 13.
  for (int r = 0; r < 4; r++) {
    EXPECT_EQ(Drawn[r].Name, "missstar");
    EXPECT_EQ(Drawn[r].X, 222);
    EXPECT_EQ(Drawn[r].Y, 314 + 15 * r);
    EXPECT_EQ(Drawn[r].Width, 16);
    EXPECT_EQ(Drawn[r].Alpha, 0.5f);
  }
  // Only medal 4 has a blue of 1 and only medal 1 a red of 0.54, so these two lines tell which
  // medals the first and fourth rows earned.
  EXPECT_EQ(Drawn[0].Blue, 1);
  EXPECT_EQ(Drawn[3].Red, 0.54f);
  const char* scores[5] = {"900", "700", "500", "100", "50"};
  for (int r = 0; r < 5; r++) {
    EXPECT_EQ(Drawn[4 + r].Name, scores[r]);
    EXPECT_EQ(Drawn[4 + r].X, 246);
    EXPECT_EQ(Drawn[4 + r].Y, 315 + 15 * r);
    EXPECT_EQ(Drawn[9 + r].X, 306);
    EXPECT_EQ(Drawn[9 + r].Name.size(), 12u);
  }
  EXPECT_EQ(Drawn[9].Name, "Marlo       ");
  Drawn.clear();
  // Difficulty 0 has no score table.
  Difficulty = 0;
  DrawScoreTable(0);
  EXPECT_TRUE(Drawn.empty());
}

// With endless ammunition a long enough game reaches the top of the 16-bit
// accuracy counters; they must stop there, never wrap to a negative count,
// and once the releases are full the hits stop too, or the accuracy would
// climb to a gold medal by itself.
TEST_F(MedalsTest, AccuracyCountersStopAtTheTopOf16BitsAndTogether) {
  enum Blow { Release, BombOnSoldier, BlastOnSoldier, BombOnTank };
  // Below the top, a release raises only the drop count and a hit raises only the hit count. Once
  // the drops stand at 32767 a hit adds nothing, so 100 stays 100.
  struct Case {
    const char* what;
    Blow blow;
    int16_t dropped, onTarget;
    int16_t wantDropped, wantOnTarget;
  } cases[] = {{"release", Release, 32766, 32766, 32767, 32766},
               {"bomb on a soldier", BombOnSoldier, 32766, 32766, 32766, 32767},
               {"blast on a soldier", BlastOnSoldier, 32766, 32766, 32766, 32767},
               {"bomb on a tank", BombOnTank, 32766, 32766, 32766, 32767},
               {"release when full", Release, 32767, 100, 32767, 100},
               {"bomb on a soldier when full", BombOnSoldier, 32767, 100, 32767, 100},
               {"blast on a soldier when full", BlastOnSoldier, 32767, 100, 32767, 100},
               {"bomb on a tank when full", BombOnTank, 32767, 100, 32767, 100},
               {"hits full, releases not", BombOnTank, 30000, 32767, 30000, 32767}};
  for (const Case& c : cases) {
    // Each case needs a fresh game, or soldiers, tanks and bombs of the case before could score as
    // well. The counters are set afterwards so that the reset cannot undo them.
    SetUp();
    BombsDropped = c.dropped;
    BombsOnTarget = c.onTarget;
    switch (c.blow) {
      case Release:
        ChopperY = 200;
        BombCooldown = 3;
        DropBomb();
        break;
      case BombOnSoldier:
        // With no speed the soldier stays at 100, within reach of the bomb or blast placed for it.
        PlaceSoldier(0, 100).VelX = 0;
        PlaceBomb(3, 110, 400);
        UpdateSoldiers();
        break;
      case BlastOnSoldier:
        PlaceSoldier(0, 100).VelX = 0;
        Blasts[5] = BlastRec{true, 70, 384, 0};
        UpdateSoldiers();
        break;
      case BombOnTank:
        PlaceTank(0, 500);
        PlaceBomb(2, 520, 400);
        UpdateTanks();
        break;
    }
    EXPECT_EQ(BombsDropped, c.wantDropped) << c.what;
    EXPECT_EQ(BombsOnTarget, c.wantOnTarget) << c.what;
    if (c.blow == Release) {
      EXPECT_TRUE(Bombs[0].Active) << c.what << ": the bomb still falls, it is only not counted";
    }
  }
}
