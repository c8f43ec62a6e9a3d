// The classic objects on their own: chopper flight, bomb drops and falls,
// soldiers walking, getting through and being hit, the status lines.
#include <gtest/gtest.h>

#include "classic_fixture.h"
#include "core/conventions.h"
#include "log/log.h"

namespace {

// Builds a bomb as it falls in a normal game: three hits left and one pixel a frame. Age and
// FrameY keep the record's defaults.
ClassicBombRec FallingBomb(int16_t x, int16_t y) {
  ClassicBombRec bomb;
  bomb.Active = true;
  bomb.X = x;
  bomb.Y = y;
  bomb.HitsLeft = 3;
  bomb.VelY = 1;
  return bomb;
}

// Builds a soldier at y 355, the height at which spawned soldiers walk, so tests need to choose x
// alone.
ClassicSoldierRec WalkingSoldier(int16_t x) {
  ClassicSoldierRec soldier;
  soldier.Active = true;
  soldier.X = x;
  soldier.Y = 355;
  return soldier;
}

}  // namespace

TEST_F(ClassicTest, ChopperFliesItselfAndTurnsAtTheFieldEdges) {
  // The chopper moves 2 a frame between 0 and 323, which is the field width of 408 less its own
  // 85. A step past an edge is cut back to it, as from 322 to 323 or from 1 to 0, and reaching the
  // edge turns it round at once. From 319 it gets to 321 and flies on.
  struct Case {
    int16_t x, facing, wantX, wantFacing;
  } cases[] = {
      {128, 85, 130, 85}, {128, 0, 126, 0},  {2, 0, 0, 85},      {1, 0, 0, 85},
      {321, 85, 323, 0},  {322, 85, 323, 0}, {319, 85, 321, 85},
  };
  for (const Case& c : cases) {
    ClassicChopperX = c.x;
    ClassicChopperFacing = c.facing;
    MoveClassicChopper();
    EXPECT_EQ(ClassicChopperX, c.wantX) << "from x " << c.x << " facing " << c.facing;
    EXPECT_EQ(ClassicChopperFacing, c.wantFacing) << "from x " << c.x << " facing " << c.facing;
    EXPECT_EQ(ClassicChopperY, 56);
  }
}

TEST_F(ClassicTest, ChopperSinksToThreeHundredAfterAWin) {
  ClassicOver = true;
  // Two steps of 2 below the limit, so the four frames show the last of the sinking and then the
  // rest at 300.
  ClassicChopperY = 296;
  int16_t seen[4];
  for (int16_t& y : seen) {
    MoveClassicChopper();
    y = ClassicChopperY;
  }
  EXPECT_EQ(seen[0], 298);
  EXPECT_EQ(seen[1], 300);
  EXPECT_EQ(seen[2], 300);
  EXPECT_EQ(seen[3], 300);
  EXPECT_EQ(ClassicChopperX, 128);
}

TEST_F(ClassicTest, BombFromY105VanishesOnGroundAfter271Frames) {
  DropClassicBomb();
  ASSERT_TRUE(ClassicBombs[0].Active);
  // The chopper's y of 56 plus its height of 49: the bomb starts at its lower edge.
  EXPECT_EQ(ClassicBombs[0].Y, 105);
  // The offset of 27 centres a bomb 31 wide under a chopper 85 wide: (85 - 31) / 2.
  EXPECT_EQ(ClassicBombs[0].X, 128 + 27);
  EXPECT_EQ(ClassicBombs[0].HitsLeft, 3);
  // One pixel a frame takes it from 105 to 375, which still counts as falling; 376 is the first
  // height that frees the slot.
  for (int frame = 1; frame <= 270; ++frame) UpdateClassicBombs();
  EXPECT_TRUE(ClassicBombs[0].Active);
  EXPECT_EQ(ClassicBombs[0].Y, 375);
  UpdateClassicBombs();
  EXPECT_FALSE(ClassicBombs[0].Active);
  // Freeing the slot leaves the position as it was, so these fields can still be read afterwards.
  EXPECT_EQ(ClassicBombs[0].Y, 376);
  // Drawn on its last frame as well, at field coordinates.
  ASSERT_FALSE(Drawn.empty());
  EXPECT_EQ(Drawn.back().Name, "classic_bomb");
  EXPECT_EQ(Drawn.back().X, 155 + 116);
  EXPECT_EQ(Drawn.back().Y, 376 + 35);
  EXPECT_EQ(Drawn.back().Width, 31);
  EXPECT_EQ(Drawn.back().Height, 31);
  // One drawing for every update, the last one included.
  EXPECT_EQ(Drawn.size(), 271u);
}

TEST_F(ClassicTest, PhysicsCheatAcceleratesBombsUnderHalfGravity) {
  CheatClassicPhysics = true;
  ClassicBombs[0] = FallingBomb(10, 105);
  // Speeds 1.25, 1.5, 1.75, 2: positions rounded half to even at every store.
  const int16_t expectedY[] = {106, 108, 110, 112};
  // The speed grows before the move, by 0.25 a frame, half of the fixture's gravity. From 105 the
  // sums are 106.25, 107.5, 109.75 and 112, each starting from the rounded position stored before.
  for (int16_t want : expectedY) {
    UpdateClassicBombs();
    EXPECT_EQ(ClassicBombs[0].Y, want);
  }
  EXPECT_DOUBLE_EQ(ClassicBombs[0].VelY, 2.0);
}

TEST_F(ClassicTest, DropKeyRespectsSlotsRateLimitAndPause) {
  // A drop needs a free slot, no pause, and an age of at least one tick in the slot just below the
  // free one.
  struct Case {
    const char* what;
    int activeBelow;  // slots 0..activeBelow-1 active
    int16_t lastAge;  // Age of the highest of them
    bool paused;
    int wantSlot;  // -1: nothing released
  } cases[] = {
      {"empty", 0, 0, false, 0},
      {"previous slot too young", 3, 0, false, -1},
      {"previous slot one tick old", 3, 1, false, 3},
      {"all ten falling", 10, 5, false, -1},
      {"paused", 0, 0, true, -1},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int i = 0; i < c.activeBelow; ++i) {
      ClassicBombs[i] = FallingBomb(0, 200);
      // The highest active slot gets the age under test; the others are made old so that they
      // cannot be what blocks the drop.
      ClassicBombs[i].Age = (i == c.activeBelow - 1) ? c.lastAge : 9;
    }
    Paused = c.paused;
    int32_t soundsBefore = SoundStartCount(2);
    DropClassicBomb();
    int active = 0;
    // Adding the flags counts the active slots, so a bomb released into a wrong slot shows up too.
    for (const ClassicBombRec& bomb : ClassicBombs) active += bomb.Active;
    if (c.wantSlot < 0) {
      EXPECT_EQ(active, c.activeBelow) << c.what;
      EXPECT_EQ(SoundStartCount(2), soundsBefore) << c.what;
    } else {
      EXPECT_EQ(active, c.activeBelow + 1) << c.what;
      EXPECT_TRUE(ClassicBombs[c.wantSlot].Active) << c.what;
      // A new bomb starts at age 0, which is what holds back the next drop until the bombs have
      // aged.
      EXPECT_EQ(ClassicBombs[c.wantSlot].Age, 0) << c.what;
      EXPECT_EQ(SoundStartCount(2), soundsBefore + 1) << c.what;
    }
  }
}

TEST_F(ClassicTest, LowestFreeSlotIsTakenAndOnlyItsLowerNeighbourLimitsTheRate) {
  // Slot 0 free, slot 1 falling and brand new: the drop still goes to slot 0.
  ClassicBombs[1] = FallingBomb(0, 200);
  DropClassicBomb();
  EXPECT_TRUE(ClassicBombs[0].Active);
  // Slot 2 is next; its neighbour (slot 1) is young, so nothing happens.
  DropClassicBomb();
  EXPECT_FALSE(ClassicBombs[2].Active);
}

TEST_F(ClassicTest, AgeingCountsOnlyActiveBombs) {
  ClassicBombs[0] = FallingBomb(0, 200);
  // A free slot with an age of its own shows that ageing skips it.
  ClassicBombs[1].Age = 4;
  AgeClassicBombs();
  EXPECT_EQ(ClassicBombs[0].Age, 1);
  EXPECT_EQ(ClassicBombs[1].Age, 4);
}

TEST_F(ClassicTest, SpawnFollowsTheHitLimitAndTheSpacingRule) {
  // One soldier more than the hits so far may walk, so five hits allow six. The newest must also
  // have reached x 32 before another follows: 31 is too near, 32 is enough.
  struct Case {
    const char* what;
    int16_t hits;
    int live;  // soldiers already walking in slots 0..live-1
    int16_t lastX;
    bool wantSpawn;
  } cases[] = {
      {"start of the game", 0, 0, 0, true},
      {"one walking, no hits", 0, 1, 100, false},
      {"one hit allows a second", 1, 1, 100, true},
      {"second waits for spacing", 1, 1, 31, false},
      {"spacing reached at 32", 1, 1, 32, true},
      {"five hits allow six", 5, 5, 200, true},
      {"six walking after five hits", 5, 6, 200, false},
  };
  for (const Case& c : cases) {
    SetUp();
    ClassicHits = c.hits;
    // The newest soldier gets the x under test; the others stand at 300, far enough in not to
    // affect the spacing.
    for (int i = 0; i < c.live; ++i) ClassicSoldiers[i] = WalkingSoldier(i == c.live - 1 ? c.lastX : 300);
    ClassicLiveSoldiers = static_cast<int16_t>(c.live);
    CheckClassicSpawn();
    EXPECT_EQ(ClassicSoldiers[c.live].Active, c.wantSpawn) << c.what;
    EXPECT_EQ(ClassicLiveSoldiers, c.live + (c.wantSpawn ? 1 : 0)) << c.what;
    if (c.wantSpawn) {
      // The spawn check places the soldier but does not move him, so he is still at his entry
      // point.
      EXPECT_EQ(ClassicSoldiers[c.live].X, -32) << c.what;
      EXPECT_EQ(ClassicSoldiers[c.live].Y, 355) << c.what;
    }
  }
}

TEST_F(ClassicTest, SpawnDoesNothingWhenAllSlotsAreTaken) {
  for (ClassicSoldierRec& soldier : ClassicSoldiers) soldier = WalkingSoldier(100);
  ClassicLiveSoldiers = 256;
  // Called directly, past the limit and spacing checks, so that the full array is the sole reason
  // to refuse.
  SpawnClassicSoldier();
  EXPECT_EQ(ClassicLiveSoldiers, 256);
}

TEST_F(ClassicTest, SoldierGettingThroughCountsAMissAndIsShownOnceMore) {
  // The next step reaches 408, the right edge of the field, and there a soldier is through.
  ClassicSoldiers[0] = WalkingSoldier(407);
  ClassicLiveSoldiers = 1;
  ClassicScore = 500;
  int32_t soundsBefore = SoundStartCount(1);
  UpdateClassicSoldiers();
  EXPECT_FALSE(ClassicSoldiers[0].Active);
  EXPECT_EQ(ClassicMissed, 1);
  EXPECT_EQ(ClassicLiveSoldiers, 0);
  // A miss costs no points.
  EXPECT_EQ(ClassicScore, 500);
  EXPECT_EQ(SoundStartCount(1), soundsBefore + 1);
  // His slot is already free, yet he is drawn once at the new position, so the drawing may not
  // depend on the flag after the update.
  ASSERT_EQ(Drawn.size(), 1u);
  EXPECT_EQ(Drawn[0].Name, "classic_soldier");
  EXPECT_EQ(Drawn[0].X, 408 + 116);
  EXPECT_EQ(Drawn[0].Y, 355 + 35);
  EXPECT_EQ(Drawn[0].Width, 29);
  EXPECT_EQ(Drawn[0].Height, 29);
}

TEST_F(ClassicTest, HitBoxEdges) {
  // The soldier steps to x 201 before the test; its Y is 355.
  struct Case {
    // Measured from the soldier at 201, 355, a bomb hits from 15 left to 15 right and from 20
    // above to 28 below. Each edge is tested with the last value inside and the first outside.
    int16_t bombX, bombY;
    bool hit;
  } cases[] = {
      {216, 355, true}, {217, 355, false}, {186, 355, true}, {185, 355, false},
      {201, 335, true}, {201, 334, false}, {201, 383, true}, {201, 384, false},
  };
  for (const Case& c : cases) {
    SetUp();
    ClassicSoldiers[0] = WalkingSoldier(200);
    ClassicLiveSoldiers = 1;
    ClassicBombs[0] = FallingBomb(c.bombX, c.bombY);
    // Only the soldiers are updated, so the bomb stays exactly where the row put it.
    UpdateClassicSoldiers();
    EXPECT_EQ(ClassicHits, c.hit ? 1 : 0) << "bomb at " << c.bombX << "," << c.bombY;
    EXPECT_EQ(ClassicScore, c.hit ? 50 : 0) << "bomb at " << c.bombX << "," << c.bombY;
    EXPECT_EQ(ClassicSoldiers[0].Active, !c.hit) << "bomb at " << c.bombX << "," << c.bombY;
  }
}

TEST_F(ClassicTest, OneBombHitsThreeSoldiersAndTheThirdHitRemovesIt) {
  // After their step the soldiers stand at 101 to 104, all within reach of the bomb at 102. They
  // are handled in slot order, so the first three use up its hits and the fourth survives although
  // he is in range as well.
  for (int i = 0; i < 4; ++i) ClassicSoldiers[i] = WalkingSoldier(static_cast<int16_t>(100 + i));
  ClassicLiveSoldiers = 4;
  ClassicBombs[0] = FallingBomb(102, 350);
  int32_t soundsBefore = SoundStartCount(3);
  UpdateClassicSoldiers();
  EXPECT_FALSE(ClassicBombs[0].Active);
  EXPECT_EQ(ClassicBombs[0].HitsLeft, 0);
  EXPECT_EQ(ClassicHits, 3);
  // Three hits at 50 points each.
  EXPECT_EQ(ClassicScore, 150);
  EXPECT_EQ(ClassicLiveSoldiers, 1);
  EXPECT_TRUE(ClassicSoldiers[3].Active);
  EXPECT_EQ(SoundStartCount(3), soundsBefore + 3);
  // All four are drawn, the three hit ones one last time.
  EXPECT_EQ(Drawn.size(), 4u);
}

TEST_F(ClassicTest, SoldierUnderTwoBombsScoresOnce) {
  ClassicSoldiers[0] = WalkingSoldier(200);
  ClassicLiveSoldiers = 1;
  ClassicBombs[0] = FallingBomb(200, 355);
  ClassicBombs[1] = FallingBomb(202, 356);
  UpdateClassicSoldiers();
  EXPECT_EQ(ClassicHits, 1);
  EXPECT_EQ(ClassicScore, 50);
  EXPECT_EQ(ClassicLiveSoldiers, 0);
  // The bomb in the lower slot takes the hit and the other keeps all three, so the search ends
  // with the first bomb that matches.
  EXPECT_EQ(ClassicBombs[0].HitsLeft, 2);
  EXPECT_EQ(ClassicBombs[1].HitsLeft, 3);
}

TEST_F(ClassicTest, SoldierGettingThroughIsNotHitByABombThere) {
  ClassicSoldiers[0] = WalkingSoldier(407);
  ClassicLiveSoldiers = 1;
  // Placed right on the spot where the soldier gets through. The miss must be settled before the
  // bombs are looked at, or he would count twice.
  ClassicBombs[0] = FallingBomb(408, 355);
  UpdateClassicSoldiers();
  EXPECT_EQ(ClassicMissed, 1);
  EXPECT_EQ(ClassicHits, 0);
  EXPECT_EQ(ClassicLiveSoldiers, 0);
  EXPECT_EQ(ClassicBombs[0].HitsLeft, 3);
}

TEST_F(ClassicTest, AnimationFramesWrap) {
  ClassicBombs[0] = FallingBomb(0, 100);
  // Frames are offsets into the sheet, one picture height apart. Bombs go 0, 31, 62 and back;
  // soldiers step by 29 up to 87; the chopper steps by 49 up to 147.
  ClassicBombs[0].FrameY = 62;
  ClassicBombs[1].FrameY = 62;  // inactive: left alone
  ClassicSoldiers[0] = WalkingSoldier(0);
  ClassicSoldiers[0].FrameY = 58;
  ClassicChopperFrameY = 147;
  AnimateClassic();
  EXPECT_EQ(ClassicBombs[0].FrameY, 0);
  EXPECT_EQ(ClassicBombs[1].FrameY, 62);
  // Soldiers have one frame more than bombs, so 58 goes on to 87 and wraps on the next call.
  EXPECT_EQ(ClassicSoldiers[0].FrameY, 87);
  EXPECT_EQ(ClassicChopperFrameY, 0);
  AnimateClassic();
  EXPECT_EQ(ClassicBombs[0].FrameY, 31);
  EXPECT_EQ(ClassicSoldiers[0].FrameY, 0);
  EXPECT_EQ(ClassicChopperFrameY, 49);
}

TEST_F(ClassicTest, BackgroundAndChopperAreDrawnInFieldCoordinates) {
  ClassicChopperX = 10;
  ClassicChopperY = 56;
  ClassicChopperFacing = 0;
  ClassicChopperFrameY = 98;
  DrawClassicBackground();
  DrawClassicChopper();
  ASSERT_EQ(Drawn.size(), 4u);
  EXPECT_EQ(Drawn[0].What, DrawRecord::ColorRect);
  // The field starts at 116, 35 on the screen; all field positions are shifted by that much, so
  // the chopper at 10, 56 is drawn at 126, 91.
  EXPECT_EQ(Drawn[0].X, 116);
  EXPECT_EQ(Drawn[0].Y, 35);
  EXPECT_EQ(Drawn[0].Width, 408);
  EXPECT_EQ(Drawn[0].Height, 363);
  EXPECT_EQ(Drawn[0].Colors[1], PackColor(0, 1, 1, 1));
  // The lower rectangle begins where the upper one ends, 35 + 363, leaving no gap between them.
  EXPECT_EQ(Drawn[1].Y, 398);
  EXPECT_EQ(Drawn[1].Height, 42);
  EXPECT_EQ(Drawn[1].Colors[1], PackColor(1, 1, 1, 1));
  EXPECT_EQ(Drawn[2].Name, "classic_bg");
  EXPECT_EQ(Drawn[2].Y, 240);
  EXPECT_EQ(Drawn[3].Name, "classic_chopper");
  EXPECT_EQ(Drawn[3].X, 126);
  EXPECT_EQ(Drawn[3].Y, 91);
  // Facing 0 is the left column of the sheet, and the animation frame is used directly as the
  // source row.
  EXPECT_EQ(Drawn[3].SrcX, 0);
  EXPECT_EQ(Drawn[3].SrcY, 98);
  EXPECT_EQ(Drawn[3].Width, 85);
  EXPECT_EQ(Drawn[3].Height, 49);
  for (int sprite : {2, 3}) {
    EXPECT_TRUE(Drawn[sprite].SheetMode);
    EXPECT_EQ(Drawn[sprite].Alpha, 1.0f);
    EXPECT_EQ(Drawn[sprite].Rotation, 0.0f);
  }
}

TEST_F(ClassicTest, StatusLinesInDarkRed) {
  ClassicScore = 1250;
  ClassicHits = 25;
  ClassicMissed = 3;
  DrawClassicHud();
  ASSERT_EQ(DrawnNames(), (std::vector<std::string>{"SCORE: 1250", "HIT: 25", "MISSED: 3"}));
  // Five pixels in from the corner of the field at 116, 35; the lines follow 12 pixels apart.
  EXPECT_EQ(Drawn[0].X, 121);
  EXPECT_EQ(Drawn[0].Y, 40);
  EXPECT_EQ(Drawn[1].Y, 52);
  EXPECT_EQ(Drawn[2].Y, 64);
  for (const DrawRecord& line : Drawn) {
    EXPECT_EQ(line.Colors[0], ColorDarkRed);
    EXPECT_EQ(line.Font, "Terminal 9");
  }
  // Cleared so that the lookup below cannot find anything from the unpaused drawing.
  Drawn.clear();
  Paused = true;
  DrawClassicHud();
  const DrawRecord* paused = FindDrawn("* PAUSED *");
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(paused->X, 280);
  EXPECT_EQ(paused->Y, 235);
}

TEST_F(ClassicTest, EndTextsForALossAndForAWin) {
  struct Case {
    // The score alone decides between the two endings: 99950 is one hit short of the win at
    // 100000.
    int32_t score;
    std::vector<std::string> lines;
  } cases[] = {
      {99950, {"GAME OVER", "FINAL SCORE: 99950", "PLAY AGAIN? (Y/N) "}},
      {100000,
       {"WELL DONE! YOU HAVE BEATEN SKYRATTLER!", "THANKS FOR PLAYING!", "VISIT OUR WEBSITE FOR MORE GREAT GAMES!",
        UpperCase(kMakerWebsite), "FINAL SCORE: 100000", "PLAY AGAIN? (Y/N) "}},
  };
  for (const Case& c : cases) {
    Drawn.clear();
    ClassicScore = c.score;
    DrawClassicEnd();
    // The whole list is compared, so order matters and an extra line fails. Asserting here also
    // protects the reads from the end of the list below.
    ASSERT_EQ(DrawnNames(), c.lines) << c.score;
    for (const DrawRecord& line : Drawn) {
      EXPECT_EQ(line.Colors[0], ColorDarkRed);
      EXPECT_EQ(line.Font, "Terminal 9");
    }
    EXPECT_EQ(Drawn.back().X, 250);
    EXPECT_EQ(Drawn.back().Y, 243);
    // The last two lines stand at the same place in both endings, however many lines come before
    // them.
    EXPECT_EQ(Drawn[Drawn.size() - 2].X, 250);
    EXPECT_EQ(Drawn[Drawn.size() - 2].Y, 147);
  }
  // The recorder still holds the winning screen, the last row of the table, and that is the one
  // showing the address.
  const DrawRecord* address = FindDrawn(UpperCase(kMakerWebsite));
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->X, 208);
  EXPECT_EQ(address->Y, 96);
}
