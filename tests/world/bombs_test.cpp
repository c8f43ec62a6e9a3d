// Bomb release, fall and landing, and the blasts' life.
#include "sound/sound.h"
#include "world_fixture.h"

namespace {

// Drives the bomb and blast functions directly on the world's global tables and checks slots,
// counters, sounds and recorded draws. SetUp puts the chopper in flight at (1000, 200) with the
// cooldown at 3, the lowest value that permits a release, so a test can call DropBomb at once. A
// bomb and the blast it leaves share a slot number, which is why the tests address fixed indexes
// in both tables.
class BombsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Fly(1000, 200);
    BombCooldown = 3;
  }
};

TEST_F(BombsTest, ReleaseRules) {
  struct Case {
    const char* what;
    int16_t cooldown, ammo, chopperY;
    bool paused;
    bool released;
  } cases[] = {{"all clear", 3, 100, 200, false, true},   {"cooldown 2", 2, 100, 200, false, false},
               {"no ammo", 3, 0, 200, false, false},      {"lowest allowed height", 3, 100, 319, false, true},
               {"flying too low", 3, 100, 320, false, false}, {"paused", 3, 100, 200, true, false},
               {"last bomb", 3, 1, 200, false, true}};
  for (const Case& c : cases) {
    // Freeing the slots makes each accepted release land in slot 0, which the checks below read.
    for (BombRec& bomb : Bombs) bomb.Active = false;
    BombCooldown = c.cooldown;
    Ammo = c.ammo;
    ChopperY = c.chopperY;
    Paused = c.paused;
    BombsDropped = 0;
    DropBomb();
    EXPECT_EQ(Bombs[0].Active, c.released) << c.what;
    // One release adds 2 to BombsDropped but takes 1 from Ammo.
    EXPECT_EQ(BombsDropped, c.released ? 2 : 0) << c.what;
    EXPECT_EQ(Ammo, c.released ? c.ammo - 1 : c.ammo) << c.what;
    EXPECT_EQ(BombCooldown, c.released ? 0 : c.cooldown) << c.what;
  }
}

TEST_F(BombsTest, ABombStartsAtRestCentredUnderTheChopper) {
  Bombs[0].Active = true;
  // The stale speed shows that a release resets the slot it takes: slot 0 is busy, so slot 1 is
  // reused. X is 1000 + (98 - 32) / 2 = 1033 and Y is 200 + 48 = 248, from the sizes of chopper
  // and bomb.
  Bombs[1].VelY = 9;
  DropBomb();
  EXPECT_TRUE(Bombs[1].Active);
  EXPECT_EQ(Bombs[1].X, 1033);
  EXPECT_EQ(Bombs[1].Y, 248);
  EXPECT_EQ(Bombs[1].VelY, 0);
  EXPECT_FALSE(Bombs[2].Active);
}

TEST_F(BombsTest, ReleaseAndBlastEachRestartTheirSound) {
  // The counts are compared with their values at the start, so sounds started earlier do not
  // matter.
  int32_t drops = SoundStartCount(5), blasts = SoundStartCount(6);
  DropBomb();
  EXPECT_EQ(SoundStartCount(5), drops + 1);
  AddBlast(10, 384, 3);
  AddBlast(10, 384, 4);
  EXPECT_EQ(SoundStartCount(6), blasts + 2);
  BombCooldown = 0;
  DropBomb();
  EXPECT_EQ(SoundStartCount(5), drops + 1);
}

TEST_F(BombsTest, AllSixteenInTheAirBlockARelease) {
  for (BombRec& bomb : Bombs) bomb.Active = true;
  DropBomb();
  EXPECT_EQ(Ammo, 100);
  EXPECT_EQ(BombsDropped, 0);
}

TEST_F(BombsTest, HeldSpaceReleasesAtMostOnceEveryThreeTicks) {
  int released = 0;
  for (int tick = 0; tick < 30; ++tick) {
    // The cooldown steps before the release, so bombs leave on ticks 0, 3, 6 and so on up to 27,
    // ten in total. The second DropBomb in a tick finds the cooldown back at 0 and is refused.
    StepBombCooldown();
    int16_t before = Ammo;
    DropBomb();
    DropBomb();
    released += before - Ammo;
  }
  EXPECT_EQ(released, 10);
}

TEST_F(BombsTest, CooldownStopsCountingAtTheTopOfItsRange) {
  // One step reaches the int16_t maximum; wrapping on the second would make the cooldown negative
  // and block releases.
  BombCooldown = 32766;
  StepBombCooldown();
  StepBombCooldown();
  EXPECT_EQ(BombCooldown, 32767);
  DropBomb();
  EXPECT_TRUE(Bombs[0].Active);
}

TEST_F(BombsTest, LandingUpdateDependsOnReleaseHeight) {
  struct Case {
    int16_t chopperY;
    int landsOn;
  } cases[] = {{319, 14}, {96, 33}};
  for (const Case& c : cases) {
    for (BombRec& bomb : Bombs) bomb = BombRec{};
    ChopperY = c.chopperY;
    BombCooldown = 3;
    DropBomb();
    int updates = 0;
    // The bound on updates turns a bomb that never lands into a failed check instead of an endless
    // loop.
    while (Bombs[0].Active && updates < 100) {
      UpdateBombs();
      ++updates;
    }
    EXPECT_EQ(updates, c.landsOn) << "chopper at y " << c.chopperY;
    EXPECT_EQ(Bombs[0].Y, 0);
    EXPECT_EQ(Bombs[0].VelY, 0);
  }
}

TEST_F(BombsTest, ALandedBombLeavesACentredBlastInItsOwnSlot) {
  Bombs[5] = BombRec{true, 700, 410, 6, 32};
  UpdateBombs();
  EXPECT_FALSE(Bombs[5].Active);
  EXPECT_TRUE(Blasts[5].Active);
  // The 64-wide blast is centred on the 32-wide bomb: 700 - (64 - 32) / 2 = 684. Its Y is 384
  // although the bomb was at 410.
  EXPECT_EQ(Blasts[5].X, 684);
  EXPECT_EQ(Blasts[5].Y, 384);
  EXPECT_EQ(Blasts[5].FrameX, 0);
}

TEST_F(BombsTest, FallRoundsHalfToEven) {
  Bombs[0] = BombRec{true, 100, 367, 0, 32};
  // Speed grows by 0.5 before each move: 367.5 gives 368, then 369, then 370.5 gives 370, then
  // 372, and 374.5 gives 374. Rounding halves up would already differ at the third step, with 371.
  const int16_t ys[] = {368, 369, 370, 372, 374};
  for (int16_t y : ys) {
    UpdateBombs();
    EXPECT_EQ(Bombs[0].Y, y);
  }
}

TEST_F(BombsTest, EverySlotGetsItsSizeAndIsDrawnBeforeItMoves) {
  ScrollX = 600;
  Bombs[3] = BombRec{true, 700, 200, 0, 0};
  UpdateBombs();
  for (const BombRec& bomb : Bombs) EXPECT_EQ(bomb.Size, 32);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].Name, "bomb");
  EXPECT_EQ(drawn[0].X, 100);
  EXPECT_EQ(drawn[0].Y, 200);
  EXPECT_EQ(drawn[0].Width, 32);
  EXPECT_EQ(drawn[0].Height, 32);
  EXPECT_FALSE(drawn[0].SheetMode);
  EXPECT_EQ(Bombs[3].Y, 200);  // 200 + 0.5 rounds to the even 200
}

TEST_F(BombsTest, PausedBombsHangVisibleInTheAir) {
  Bombs[0] = BombRec{true, 300, 250, 3, 32};
  Paused = true;
  UpdateBombs();
  EXPECT_EQ(Bombs[0].Y, 250);
  EXPECT_EQ(Bombs[0].VelY, 3);
  EXPECT_EQ(Drawn(DrawRecord::Sprite, "bomb").size(), 1u);
}

TEST_F(BombsTest, LargeBombsAreOnlyDrawnLarger) {
  ToggleLargeBombs();
  for (const BombRec& bomb : Bombs) EXPECT_EQ(bomb.Size, 128);
  DropBomb();
  UpdateBombs();
  EXPECT_EQ(drawn.at(0).Width, 128);
  // The larger size does not shift the release point: Y starts at 248, and 248.5 rounds back to
  // the even 248.
  EXPECT_EQ(Bombs[0].Y, 248);
  ToggleLargeBombs();
  for (const BombRec& bomb : Bombs) EXPECT_EQ(bomb.Size, 32);
}

TEST_F(BombsTest, LargeBombToggleLooksOnlyAtSlotZero) {
  for (BombRec& bomb : Bombs) bomb.Size = 128;
  // With slot 0 not large, the first toggle makes the whole table large, although the other slots
  // already were; the second makes it small.
  Bombs[0].Size = 0;
  ToggleLargeBombs();
  EXPECT_EQ(Bombs[7].Size, 128);
  ToggleLargeBombs();
  EXPECT_EQ(Bombs[7].Size, 32);
}

TEST_F(BombsTest, BlastRunsEightFramesThenEnds) {
  AddBlast(100, 384, 2);
  for (int tick = 1; tick <= 7; ++tick) {
    StepBlasts();
    EXPECT_TRUE(Blasts[2].Active);
    // Frames are 64 wide, so seven steps reach offset 448, the eighth frame; one more step ends
    // the blast.
    EXPECT_EQ(Blasts[2].FrameX, 64 * tick);
  }
  StepBlasts();
  EXPECT_FALSE(Blasts[2].Active);
}

TEST_F(BombsTest, PausedBlastsKeepCountingButAreNotDrawnOrStarted) {
  AddBlast(100, 384, 0);
  Paused = true;
  AddBlast(300, 384, 1);
  EXPECT_FALSE(Blasts[1].Active);
  StepBlasts();
  DrawBlasts();
  EXPECT_EQ(Blasts[0].FrameX, 64);
  EXPECT_TRUE(drawn.empty());
}

TEST_F(BombsTest, BlastsDrawTheirFrameAtEightTenthsOpacity) {
  ScrollX = 50;
  // Offset 192 is the fourth frame, and X on screen is 250 - 50 = 200. Slot 4 is recorded before
  // slot 9.
  Blasts[4] = BlastRec{true, 250, 384, 192};
  Blasts[9] = BlastRec{true, 400, 384, 0};
  DrawBlasts();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].Name, "blast");
  EXPECT_EQ(drawn[0].X, 200);
  EXPECT_EQ(drawn[0].Y, 384);
  EXPECT_EQ(drawn[0].Width, 64);
  EXPECT_EQ(drawn[0].Height, 64);
  EXPECT_EQ(drawn[0].SrcX, 192);
  EXPECT_EQ(drawn[0].SrcY, 0);
  EXPECT_TRUE(drawn[0].SheetMode);
  EXPECT_FLOAT_EQ(drawn[0].Alpha, 0.8f);
  EXPECT_EQ(drawn[1].X, 350);
}

TEST_F(BombsTest, BlastSlotOutsideTheTableIsIgnored) {
  AddBlast(100, 384, 16);
  AddBlast(100, 384, -1);
  for (const BlastRec& blast : Blasts) EXPECT_FALSE(blast.Active);
}

}  // namespace
