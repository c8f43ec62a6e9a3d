// Soldiers: creation and its spacing, walking, getting through, and the
// bomb and blast hit tests with their exact edges.
#include "forces_fixture.h"
#include "sound/sound.h"

using SoldiersTest = ForcesTest;

// Places soldiers, bombs and blasts directly in the global slots, runs SpawnSoldier or
// UpdateSoldiers, and checks the records, counters, score and recorded draws. One UpdateSoldiers
// call draws, walks and hit-tests the soldiers, so most tests need a single call. The edge tables
// pair the last value that counts with the first that does not. Soldiers in the hit tests stand
// still, so those edges do not depend on a step taken in the same update.
TEST_F(SoldiersTest, SpawnLooksOnlyAtTheSlotBelowTheLowestFreeOne) {
  struct Case {
    int16_t belowX;
    bool created;
  } cases[] = {{63, false}, {64, true}, {-32, false}, {500, true}};
  for (const Case& c : cases) {
    SetUp();
    PlaceSoldier(0, 10);  // slot 0 near the start must not matter
    PlaceSoldier(1, c.belowX);
    SpawnSoldier();
    EXPECT_EQ(Soldiers[2].Active, c.created) << "slot below at x " << c.belowX;
    EXPECT_EQ(LiveSoldiers, c.created ? 3 : 2);
  }
}

TEST_F(SoldiersTest, SpawnWithEverySlotTakenChangesNothing) {
  // At x 1000 the spacing rule would allow a spawn, so only the lack of a free slot among the 256
  // can stop it.
  for (int i = 0; i < 256; i++) PlaceSoldier(i, 1000);
  SpawnSoldier();
  EXPECT_EQ(LiveSoldiers, 256);
}

TEST_F(SoldiersTest, NewSoldierStartsAtTheLeftEdgeAtRest) {
  Soldiers[0].VelY = -7.5;  // left over from an earlier bouncing soldier
  Soldiers[0].FrameY = 64;
  SpawnSoldier();
  const SoldierRec& s = Soldiers[0];
  EXPECT_TRUE(s.Active);
  EXPECT_EQ(s.X, -32);
  EXPECT_EQ(s.Y, 416);
  EXPECT_EQ(s.FrameY, 0);
  EXPECT_EQ(s.VelX, 2.0);
  EXPECT_EQ(s.VelY, 0.0);
  EXPECT_EQ(s.BounceVel, 0.0);
  EXPECT_EQ(LiveSoldiers, 1);
}

TEST_F(SoldiersTest, SpeedsByDifficultyAndBounceMode) {
  struct Case {
    int16_t difficulty;
    bool bounce;
    double low, high;  // VelX range
  } cases[] = {{1, false, 2, 2}, {2, false, 2, 3}, {3, false, 2, 6}, {3, true, 0, 0}};
  for (const Case& c : cases) {
    // SetUp also resets Difficulty and CheatBounce, so it has to run before they are set for the
    // case.
    SetUp();
    Difficulty = c.difficulty;
    CheatBounce = c.bounce;
    // Both start values lie outside every range in the table, so the first spawn replaces them.
    double lowest = 99, highest = -99;
    for (int i = 0; i < 400; i++) {
      // Frees slot 0 by hand so that the next spawn lands there again and the loop can keep
      // reading one slot.
      Soldiers[0].Active = false;
      SpawnSoldier();
      const SoldierRec& s = Soldiers[0];
      EXPECT_EQ(s.VelX, std::floor(s.VelX));
      lowest = std::min(lowest, s.VelX);
      highest = std::max(highest, s.VelX);
      if (c.bounce) {
        EXPECT_GE(s.BounceVel, -17);
        EXPECT_LE(s.BounceVel, -8);
      }
    }
    // The comparison is exact, so both ends of the range must turn up within the 400 spawns; at
    // difficulty 3 that means a 2 and a 6.
    EXPECT_EQ(lowest, c.low) << "difficulty " << c.difficulty;
    EXPECT_EQ(highest, c.high) << "difficulty " << c.difficulty;
  }
}

TEST_F(SoldiersTest, DrawnWhereItStoodBeforeItWalks) {
  ScrollX = 100;
  PlaceSoldier(0, 300).FrameY = 32;
  UpdateSoldiers();
  ASSERT_EQ(Drawn.size(), 1u);
  EXPECT_EQ(Drawn[0].Name, "soldier");
  // World x 300 less the scroll of 100; the walk to 302 comes after the draw.
  EXPECT_EQ(Drawn[0].X, 200);
  EXPECT_EQ(Drawn[0].Y, 416);
  EXPECT_EQ(Drawn[0].Width, 32);
  EXPECT_EQ(Drawn[0].SrcY, 32);
  EXPECT_TRUE(Drawn[0].SheetMode);
  EXPECT_EQ(Soldiers[0].X, 302);
  EXPECT_EQ(Soldiers[0].Y, 416);
}

TEST_F(SoldiersTest, PausedSoldiersNeitherMoveNorShowButStillStepTheirWalk) {
  PlaceSoldier(0, 300).FrameY = 96;
  Paused = true;
  UpdateSoldiers();
  StepSoldierFrames();
  EXPECT_TRUE(Drawn.empty());
  EXPECT_EQ(Soldiers[0].X, 300);
  // The step from the last frame at 96 wraps to 0; the change shows that the walk cycle ran
  // despite the pause.
  EXPECT_EQ(Soldiers[0].FrameY, 0);
}

TEST_F(SoldiersTest, ReachingTheRightEndIsAMissWithoutScore) {
  // Only the difference in this count is compared, so sounds started by earlier tests do not
  // matter.
  int32_t hitSounds = SoundStartCount(7);
  // A step of 2 takes this one to 2560, where it is removed; the next one gets to 2558 and stays.
  PlaceSoldier(0, 2558);
  PlaceSoldier(1, 2556);
  UpdateSoldiers();
  EXPECT_FALSE(Soldiers[0].Active);
  EXPECT_TRUE(Soldiers[1].Active);
  EXPECT_EQ(SoldiersMissed, 1);
  EXPECT_EQ(LiveSoldiers, 1);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(SoundStartCount(7), hitSounds);
}

TEST_F(SoldiersTest, BombHitEdges) {
  // Soldier standing still at (100, 416).
  struct Case {
    int16_t bombX, bombY;
    bool hit;
  } cases[] = {{96, 400, true},  {95, 400, false}, {136, 400, true}, {137, 400, false},
               {110, 384, true}, {110, 383, false}, {110, 470, true}};
  // Around the soldier at (100, 416) a bomb hits from x - 4 = 96 to x + 36 = 136, and from y - 32
  // = 384 downwards; at 470, well below the soldier's top, it still hits.
  for (const Case& c : cases) {
    SetUp();
    PlaceSoldier(0, 100).VelX = 0;
    PlaceBomb(3, c.bombX, c.bombY);
    UpdateSoldiers();
    EXPECT_EQ(!Soldiers[0].Active, c.hit) << "bomb at " << c.bombX << "," << c.bombY;
    EXPECT_EQ(Score, c.hit ? 50 : 0);
    EXPECT_EQ(BombsOnTarget, c.hit ? 2 : 0);
    // A hit does not use up the bomb, which is what lets it strike further soldiers.
    EXPECT_TRUE(Bombs[3].Active);
  }
}

TEST_F(SoldiersTest, BlastHitEdges) {
  struct Case {
    int16_t blastX, blastY;
    bool hit;
  } cases[] = {{89, 384, true},  {90, 384, false}, {53, 384, true},
               {52, 384, false}, {70, 352, true},  {70, 351, false}};
  // A blast reaches the soldier at 100 from x - 47 = 53 to x - 11 = 89, and from y - 64 = 352
  // downwards. It pays 25 and one point on target, half of what a direct bomb hit gives.
  for (const Case& c : cases) {
    SetUp();
    PlaceSoldier(0, 100).VelX = 0;
    Blasts[5] = BlastRec{true, c.blastX, c.blastY, 0};
    UpdateSoldiers();
    EXPECT_EQ(!Soldiers[0].Active, c.hit) << "blast at " << c.blastX << "," << c.blastY;
    EXPECT_EQ(Score, c.hit ? 25 : 0);
    EXPECT_EQ(BombsOnTarget, c.hit ? 1 : 0);
  }
}

TEST_F(SoldiersTest, OneBombFallsOnThroughTwoSoldiers) {
  PlaceSoldier(0, 100).VelX = 0;
  PlaceSoldier(1, 110).VelX = 0;
  // At x 112 the bomb is within reach of both: 96 to 136 for the first soldier, 106 to 146 for the
  // second.
  PlaceBomb(0, 112, 400);
  int hitsBefore = SoundStartCount(7);
  UpdateSoldiers();
  EXPECT_EQ(LiveSoldiers, 0);
  EXPECT_EQ(SoldiersKilled, 2);
  EXPECT_EQ(Score, 100);
  EXPECT_EQ(BombsOnTarget, 4);
  EXPECT_EQ(ActivePopups("+50"), 2);
  EXPECT_EQ(Popups[0].X, 104);
  EXPECT_EQ(Popups[0].Y, 414);
  EXPECT_TRUE(Bombs[0].Active);
  EXPECT_EQ(SoundStartCount(7) - hitsBefore, 2);
}

TEST_F(SoldiersTest, ASoldierUnderSeveralBlowsCountsOnce) {
  PlaceSoldier(0, 100).VelX = 0;
  // The bomb at 110 and the blasts at 70 and 72 are all within reach, so the slot order alone
  // decides which blow counts.
  PlaceBomb(2, 110, 400);
  Blasts[1] = BlastRec{true, 70, 384, 0};
  Blasts[2] = BlastRec{true, 72, 384, 0};
  UpdateSoldiers();
  // Blast 1 comes first in slot order, before bomb 2.
  EXPECT_EQ(Score, 25);
  EXPECT_EQ(SoldiersKilled, 1);
  EXPECT_EQ(LiveSoldiers, 0);
  EXPECT_EQ(ActivePopups("+25"), 1);
}

TEST_F(SoldiersTest, BounceModeStepsEvenAndSpeedStopsGrowingAtTen) {
  CheatBounce = true;
  SoldierRec& s = PlaceSoldier(0, -32);
  s.VelX = 0;
  s.BounceVel = -8;
  UpdateSoldiers();
  EXPECT_EQ(s.VelX, 0.5);
  EXPECT_EQ(s.X, -32);  // Near(-31.5) is -32
  EXPECT_EQ(s.VelY, -8);
  // The first bounce uses the full -8 as its speed and halves what is kept for the next one.
  EXPECT_EQ(s.BounceVel, -4);
  // At 0.5 per update these 40 would carry the speed to 20.5 if nothing held it at 10.
  for (int i = 0; i < 40; i++) UpdateSoldiers();
  EXPECT_EQ(s.VelX, 10);
}

TEST_F(SoldiersTest, BounceModeSpinsInTheAirAndUnwindsOnTheGround) {
  CheatBounce = true;
  SoldierRec& s = PlaceSoldier(0, 100, 300);
  s.VelX = 10;
  s.VelY = -5;
  UpdateSoldiers();
  EXPECT_FLOAT_EQ(s.Angle, 0.1f);
  s.Y = 416;
  s.VelY = 0;
  for (int i = 0; i < 3; i++) UpdateSoldiers();
  EXPECT_EQ(s.Angle, 0);
  // Outside bounce mode a single update clears even a large angle, with no gradual unwinding.
  CheatBounce = false;
  s.Angle = 2;
  UpdateSoldiers();
  EXPECT_EQ(s.Angle, 0);
}
