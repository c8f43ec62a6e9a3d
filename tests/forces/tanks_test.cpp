// Tanks: creation and spacing, rolling, the firing window, bullets on the
// chopper, the health bar and one bomb hit per tank per frame.
#include "forces_fixture.h"
#include "sound/sound.h"

using TanksTest = ForcesTest;

// Sets up tanks, bombs and the chopper by hand, runs SpawnTank or UpdateTanks, and reads back the
// slots, counters and recorded draws. UpdateTanks does the drawing, rolling, firing, bullet flight
// and bomb hits in one call, so the chopper's position decides what else happens in a test: it
// controls both the firing and the health bar. FrameToggle must be on for a tank to roll; SetUp
// leaves it off, which keeps tanks still in the edge tests.
TEST_F(TanksTest, SpawnSpacingAndAFreshTankHasNoBullet) {
  struct Case {
    float belowX;
    bool created;
  } cases[] = {{127, false}, {128, true}, {-88, false}};
  for (const Case& c : cases) {
    SetUp();
    PlaceTank(0, c.belowX);
    Tanks[1].BulletActive = true;  // left by the slot's last tank
    Tanks[1].TintG = 0.25f;
    SpawnTank();
    EXPECT_EQ(Tanks[1].Active, c.created) << c.belowX;
    // Where no tank was created the slot still holds the leftovers set above, so the checks for a
    // fresh tank do not apply.
    if (!c.created) continue;
    EXPECT_EQ(Tanks[1].X, -88);
    EXPECT_EQ(Tanks[1].Y, 384);
    EXPECT_EQ(Tanks[1].HitPoints, 3);
    EXPECT_FALSE(Tanks[1].BulletActive);
    EXPECT_EQ(Tanks[1].TintG, 1);
    EXPECT_EQ(LiveTanks, 2);
  }
  SetUp();
  // At x 1000 spacing is no obstacle, so the full array of 32 is what stops this spawn.
  for (int i = 0; i < 32; i++) PlaceTank(i, 1000);
  SpawnTank();
  EXPECT_EQ(LiveTanks, 32);
}

TEST_F(TanksTest, FirstUpdateSizesTheSlotAndDrawsBeforeRolling) {
  ScrollX = 10;
  TankRec& t = PlaceTank(0, 100.5f);
  t.FrameX = 88;
  t.TintG = t.TintB = 0.25f;
  FrameToggle = true;
  UpdateTanks();
  EXPECT_EQ(t.Width, 88);
  EXPECT_EQ(t.Height, 64);
  EXPECT_EQ(t.X, 101.5f);
  // Only the tank is drawn: with the chopper at height 100 the health bar stays hidden, as it
  // needs at least 199 for a tank at 384.
  ASSERT_EQ(Drawn.size(), 1u);
  EXPECT_EQ(Drawn[0].Name, "tank");
  EXPECT_EQ(Drawn[0].X, 90);  // Near(90.5)
  EXPECT_EQ(Drawn[0].SrcX, 88);
  EXPECT_EQ(Drawn[0].Width, 88);
  EXPECT_EQ(Drawn[0].Green, 0.25f);
  // With the toggle off the tank keeps its place, so it rolls one pixel only on updates where the
  // toggle is on.
  FrameToggle = false;
  UpdateTanks();
  EXPECT_EQ(t.X, 101.5f);
}

TEST_F(TanksTest, TreadFramesAndTintReset) {
  // The tread frames are 88 apart: 176 is the last and wraps to 0, while 88 moves on to 176.
  PlaceTank(0, 0).FrameX = 176;
  PlaceTank(1, 0).FrameX = 88;
  Tanks[5].TintR = Tanks[5].TintG = Tanks[5].TintB = 0.25f;  // inactive slots too
  StepTankFrames();
  ResetTankTints();
  EXPECT_EQ(Tanks[0].FrameX, 0);
  EXPECT_EQ(Tanks[1].FrameX, 176);
  // Three full channels add up to 3; the slot started at 0.75.
  EXPECT_EQ(Tanks[5].TintR + Tanks[5].TintG + Tanks[5].TintB, 3);
}

TEST_F(TanksTest, ReachingTheRightEndCountsAsAMiss) {
  PlaceTank(0, 2559);
  // Without the toggle the tank would stay at 2559; with it the one-pixel step reaches 2560, the
  // end.
  FrameToggle = true;
  UpdateTanks();
  EXPECT_FALSE(Tanks[0].Active);
  // Tanks that get through share the soldiers' miss counter.
  EXPECT_EQ(SoldiersMissed, 1);
  EXPECT_EQ(LiveTanks, 0);
}

TEST_F(TanksTest, FiringWindow) {
  // Tank at x 400, y 384; Int(Rnd * 25) = 0 comes up within 2000 frames.
  struct Case {
    int16_t chopperX, chopperY;
    bool fires;
  } cases[] = {{600, 300, true},  {600, 210, false}, {600, 211, true}, {600, 368, false},
               {600, 367, true},  {488, 300, true},  {487, 300, false}, {795, 300, true},
               {796, 300, false}};
  for (const Case& c : cases) {
    // The table puts the window at 88 to 395 pixels right of the tank's x of 400, with the
    // chopper's y from 211 to 367.
    SetUp();
    ChopperX = c.chopperX;
    ChopperY = c.chopperY;
    TankRec& t = PlaceTank(0, 400);
    bool fired = false;
    // Stopping at the first shot leaves the bullet as it was fired, so the checks below see its
    // starting values: 68 right of the tank and 3 below its top.
    for (int i = 0; i < 2000 && !fired; i++) {
      UpdateTanks();
      fired = t.BulletActive;
    }
    EXPECT_EQ(fired, c.fires) << "chopper at " << c.chopperX << "," << c.chopperY;
    if (!fired) continue;
    EXPECT_EQ(t.BulletX, 468);
    EXPECT_EQ(t.BulletY, 387);
    EXPECT_EQ(t.BulletVelX, 8);
    EXPECT_EQ(t.BulletVelY, -12);
  }
}

TEST_F(TanksTest, FiresAboutOneFrameInTwentyFive) {
  ChopperX = 600;
  ChopperY = 300;
  TankRec& t = PlaceTank(0, 400);
  int shots = 0;
  for (int i = 0; i < 25000; i++) {
    // Clearing the bullet lets the tank fire again at once, and keeps one shot from being counted
    // on every frame of its flight.
    t.BulletActive = false;
    UpdateTanks();
    shots += t.BulletActive;
  }
  // One in 25 of 25000 frames is 1000; the standard deviation is about 31, so 120 allows nearly
  // four of them.
  EXPECT_NEAR(shots, 1000, 120);
}

TEST_F(TanksTest, BulletFlightAndItsHitOnTheChopper) {
  TankRec& t = PlaceTank(0, 400);
  t.BulletActive = true;
  t.BulletX = 500;
  t.BulletY = 300;
  t.BulletVelX = 8;
  t.BulletVelY = -12;
  ScrollX = 100;
  UpdateTanks();
  ASSERT_EQ(Drawn.size(), 2u);
  EXPECT_EQ(Drawn[1].Name, "bullet");
  // The picture sits 4 pixels left of and above the bullet's point: 500 - 100 - 4 = 396 and 300 -
  // 4 = 296, both from before the move.
  EXPECT_EQ(Drawn[1].X, 396);
  EXPECT_EQ(Drawn[1].Y, 296);
  EXPECT_FALSE(Drawn[1].SheetMode);
  EXPECT_EQ(t.BulletX, 508);
  EXPECT_EQ(t.BulletY, 288);  // Near(300 - 11.5), the even one
  // Inside the box: ChopperX <= x <= ChopperX + 98 and ChopperY < y < ChopperY + 64.
  struct Case {
    int16_t chopperX, chopperY;
    bool hit;
  } cases[] = {{508, 250, true}, {509, 250, false}, {410, 250, true}, {409, 250, false},
               {450, 288, false}, {450, 287, true}, {450, 224, false}, {450, 225, true}};
  for (const Case& c : cases) {
    // The bullet starts again from (500, 300) but is judged after its move, at (508, 288). That is
    // why a chopper at x 410 is still hit, since 410 + 98 = 508, and one at 409 is not.
    t.BulletActive = true;
    t.BulletX = 500;
    t.BulletY = 300;
    t.BulletVelY = -12;
    Fuel = MaxFuel = 50;
    ChopperX = c.chopperX;
    ChopperY = c.chopperY;
    UpdateTanks();
    EXPECT_EQ(!t.BulletActive, c.hit) << c.chopperX << "," << c.chopperY;
    // A hit costs 5 fuel and uses up the bullet.
    EXPECT_EQ(Fuel, c.hit ? 45 : 50);
  }
}

TEST_F(TanksTest, BulletLeavesBelowTheScreen) {
  TankRec& t = PlaceTank(0, 400);
  t.BulletActive = true;
  t.BulletX = 500;
  t.BulletY = 470;
  t.BulletVelY = 10;
  UpdateTanks();
  EXPECT_TRUE(t.BulletActive) << "Near(480.5) is 480, still on the screen";
  // Gravity has raised the speed to 11 by now, so the bullet goes from 480 to 491 and is dropped.
  UpdateTanks();
  EXPECT_FALSE(t.BulletActive);
}

TEST_F(TanksTest, HealthBarWidthsAndRange) {
  struct Case {
    int16_t hitPoints;
    int32_t fill;
  } cases[] = {{3, 56}, {2, 37}, {1, 19}};
  // The fill is the share of 3 hit points in a 56-pixel bar, rounded: 2 give 37.3, so 37, and 1
  // gives 18.7, so 19.
  for (const Case& c : cases) {
    SetUp();
    ChopperX = 450;  // above the tank, outside the firing window
    ChopperY = 300;
    PlaceTank(0, 400).HitPoints = c.hitPoints;
    UpdateTanks();
    // The three draws are the tank, the bar's background and its fill, in that order.
    ASSERT_EQ(Drawn.size(), 3u);
    EXPECT_EQ(Drawn[1].What, DrawRecord::ColorRect);
    // The 56-pixel bar is centred on the 88-pixel tank: 400 + (88 - 56) / 2 = 416.
    EXPECT_EQ(Drawn[1].X, 416);
    EXPECT_EQ(Drawn[1].Y, 379);
    EXPECT_EQ(Drawn[1].Width, 56);
    EXPECT_EQ(Drawn[2].Width, c.fill);
    EXPECT_EQ(Drawn[2].Height, 3);
  }
  struct Range {
    int16_t chopperX, chopperY;
    bool shown;
  } ranges[] = {{450, 199, true}, {450, 198, false}, {450, 352, true}, {450, 353, false},
                {304, 300, true}, {303, 300, false}, {528, 300, true}, {529, 180, false}};
  // For a tank at (400, 384) the bar shows with the chopper's y from 199 to 352 and its x from
  // 304, 96 left of the tank, to at least 528.
  for (const Range& r : ranges) {
    SetUp();
    ChopperX = r.chopperX;
    ChopperY = r.chopperY;
    PlaceTank(0, 400);
    UpdateTanks();
    EXPECT_EQ(Drawn.size() == 3u, r.shown) << r.chopperX << "," << r.chopperY;
  }
}

TEST_F(TanksTest, OneHitPerTankPerFrameFromTheLowestBomb) {
  TankRec& t = PlaceTank(0, 400);
  PlaceBomb(2, 420, 360);
  PlaceBomb(7, 430, 370);
  // Both bombs are within reach, yet only slot 2 is used up; the one in slot 7 stays live for a
  // later update.
  UpdateTanks();
  EXPECT_EQ(t.HitPoints, 2);
  EXPECT_FALSE(Bombs[2].Active);
  EXPECT_EQ(Bombs[2].Y, 0);
  EXPECT_TRUE(Bombs[7].Active);
  // The blast takes the same slot number as the bomb that caused it, 16 pixels left of where the
  // bomb was.
  EXPECT_TRUE(Blasts[2].Active);
  EXPECT_EQ(Blasts[2].X, 404);
  EXPECT_EQ(Blasts[2].Y, 384);
  EXPECT_EQ(t.TintG, 0.25f);
  EXPECT_EQ(t.TintR, 1);
  EXPECT_EQ(BombsOnTarget, 2);
  // Damage alone pays nothing; the score comes with the tank's destruction.
  EXPECT_EQ(Score, 0);
}

TEST_F(TanksTest, BombHitEdges) {
  struct Case {
    int16_t bombX, bombY;
    bool hit;
  } cases[] = {{396, 400, true}, {395, 400, false}, {492, 400, true}, {493, 400, false},
               {420, 352, true}, {420, 351, false}};
  for (const Case& c : cases) {
    SetUp();
    // The right edge in the table is x 400 + width 88 + 4 = 492; the left one is 400 - 4 = 396.
    PlaceTank(0, 400).Width = 88;
    PlaceBomb(0, c.bombX, c.bombY);
    UpdateTanks();
    EXPECT_EQ(Tanks[0].HitPoints == 2, c.hit) << c.bombX << "," << c.bombY;
  }
}

TEST_F(TanksTest, TheThirdHitDestroysTheTankForAHundred) {
  TankRec& t = PlaceTank(0, 400.5f);
  for (int hit = 1; hit <= 3; hit++) {
    // Each hit uses up the bomb, so every round needs a new one.
    PlaceBomb(0, 420, 400);
    UpdateTanks();
    EXPECT_EQ(Score, hit == 3 ? 100 : 0);
  }
  EXPECT_FALSE(t.Active);
  EXPECT_EQ(LiveTanks, 0);
  EXPECT_EQ(TanksKilled, 1);
  // Two per bomb hit, over three hits.
  EXPECT_EQ(BombsOnTarget, 6);
  ASSERT_EQ(ActivePopups("+100"), 1);
  EXPECT_EQ(Popups[0].X, 450);  // Near(400.5 + 50): the even one
  EXPECT_EQ(Popups[0].Y, 382);
}

TEST_F(TanksTest, PausedTanksDoNothing) {
  // Chopper in the firing window, bomb within reach and toggle on: unpaused, the tank would roll,
  // fire and take a hit, so the pause alone must hold it back.
  ChopperX = 600;
  ChopperY = 300;
  TankRec& t = PlaceTank(0, 400);
  PlaceBomb(0, 420, 400);
  Paused = true;
  FrameToggle = true;
  // At one chance in 25 per frame, 500 updates would almost surely show a shot if firing went on
  // during the pause.
  for (int i = 0; i < 500; i++) UpdateTanks();
  EXPECT_TRUE(Drawn.empty());
  EXPECT_EQ(t.X, 400);
  EXPECT_FALSE(t.BulletActive);
  EXPECT_EQ(t.HitPoints, 3);
}
