// The chopper's take-off, flight, keys, fuel and crash.
#include <cmath>

#include "world_fixture.h"

namespace {

using ChopperTest = WorldTest;

// Runs the chopper through take-off, key presses, drag, clamping, fuel burn and crash by setting
// the world's globals and calling one step function at a time. Key functions change speed, facing
// and fuel, while UpdateChopper applies the speed to the position, so the order of the two within
// a frame decides the values seen. Fly puts the chopper in the air at a given place, and tests
// without it begin in the take-off climb. Loops that wait for an event carry a bound, so a missed
// event fails a check instead of hanging.
TEST_F(ChopperTest, TakeOffClimbEndsOnThe134thUpdate) {
  int updates = 0;
  while (!ChopperFlying && updates < 1000) {
    UpdateChopper();
    ++updates;
  }
  EXPECT_EQ(updates, 134);
  EXPECT_EQ(ChopperY, 127);
  EXPECT_EQ(ChopperVelY, 0);
  EXPECT_EQ(ChopperX, 1231);
}

TEST_F(ChopperTest, TakeOffSpeedTopsOutJustPastTwo) {
  for (int i = 0; i < 40; ++i) UpdateChopper();
  EXPECT_NEAR(ChopperVelY, -2.2, 1e-9);
}

TEST_F(ChopperTest, HeldLeftCyclesTheSpeedPastFour) {
  Fly(2000, 200);
  std::vector<double> afterKey;
  for (int frame = 0; frame < 40; ++frame) {
    ChopperKeyLeft();
    afterKey.push_back(ChopperVelX);
    UpdateChopper();
  }
  // A push adds 0.5 below a speed of 4 and nothing from 4 on, and each update then takes off 0.1.
  // So -4.0 drags to -3.9, is pushed to -4.4, and coasts through -4.3, -4.2 and -4.1 back to -4.0.
  const double cycle[] = {-4.0, -4.4, -4.3, -4.2, -4.1};
  int start = -1;
  // Five consecutive frames cover one whole cycle, so the search finds its start wherever the
  // run-up happened to end.
  for (int i = 20; i < 25; ++i)
    if (std::fabs(afterKey[i] - cycle[0]) < 1e-6) start = i;
  ASSERT_GE(start, 0);
  for (int i = start; i < 40; ++i) EXPECT_NEAR(afterKey[i], cycle[(i - start) % 5], 1e-6) << "frame " << i;
  EXPECT_EQ(ChopperFacing, 0);
}

TEST_F(ChopperTest, HeldRightMirrorsLeft) {
  Fly(200, 200);
  for (int frame = 0; frame < 30; ++frame) {
    ChopperKeyRight();
    UpdateChopper();
  }
  EXPECT_EQ(ChopperFacing, 98);
  // The bounds enclose the whole 4.0 to 4.4 cycle, so the phase at frame 30 does not matter.
  EXPECT_GT(ChopperVelX, 3.9);
  EXPECT_LT(ChopperVelX, 4.5);
}

TEST_F(ChopperTest, DragBringsAFastChopperToRestInAboutFortyFrames) {
  Fly(1000, 200);
  ChopperVelX = 4.0;
  int16_t stopped = 0;
  for (int frame = 0; frame < 60; ++frame) {
    UpdateChopper();
    // A speed of 4.0 losing 0.1 a frame is spent after 40 frames, so the position at frame 45 must
    // already be final. The way covered is roughly 80, hence the check against 1070.
    if (frame == 45) stopped = ChopperX;
  }
  EXPECT_LT(std::fabs(ChopperVelX), 0.1);
  EXPECT_EQ(ChopperX, stopped);
  EXPECT_GT(ChopperX, 1070);
}

TEST_F(ChopperTest, DownAt383OvershootsThenClampsToTheBand) {
  Fly(1000, 383);
  ChopperKeyDown();
  EXPECT_EQ(ChopperVelY, 4.0);
  UpdateChopper();
  // 383 + 4 = 387 lies past the lower edge, so Y is set to 384 and the speed dropped.
  EXPECT_EQ(ChopperY, 384);
  EXPECT_EQ(ChopperVelY, 0);
}

TEST_F(ChopperTest, FlightIsClampedToTheBandAndTheStrip) {
  struct Case {
    int16_t x, y;
    double velX, velY;
    int16_t wantX, wantY;
  } cases[] = {{1000, 98, 0, -4, 1000, 96},
               {1000, 383, 0, 4, 1000, 384},
               {2, 200, -4, 0, 0, 200},
               {2430, 200, 4, 0, 2432, 200}};
  for (const Case& c : cases) {
    Fly(c.x, c.y);
    ChopperVelX = c.velX;
    ChopperVelY = c.velY;
    UpdateChopper();
    EXPECT_EQ(ChopperX, c.wantX);
    EXPECT_EQ(ChopperY, c.wantY);
    // A wanted position that differs from plain start plus speed means this axis was clamped, and
    // then its speed must be 0. For example, 2430 + 4 = 2434 is held at 2432.
    if (c.wantX != c.x + c.velX) {
      EXPECT_EQ(ChopperVelX, 0);
    }
    if (c.wantY != c.y + c.velY) {
      EXPECT_EQ(ChopperVelY, 0);
    }
  }
}

TEST_F(ChopperTest, KeyConditionsAndFuelCosts) {
  enum Key { Up, Down, Left, Right };
  // Each row isolates one condition. Up burns fuel when Y is a multiple of 25, left and right when
  // X is a multiple of 75 (1050 = 14 * 75, 1125 = 15 * 75), and down burns none even at Y 200.
  // During take-off, left and right still turn the chopper but add no speed.
  struct Case {
    const char* what;
    Key key;
    int16_t x, y;
    bool flying, paused;
    int16_t fuel;
    double wantVelX, wantVelY;
    int16_t wantFuel, wantFacing;
  } cases[] = {
      {"up climbs, free off the 25 grid", Up, 1000, 201, true, false, 50, 0, -0.2, 50, 7},
      {"up on the 25 grid burns", Up, 1000, 200, true, false, 50, 0, -0.2, 49, 7},
      {"up at 128 does nothing", Up, 1000, 128, true, false, 50, 0, 0, 50, 7},
      {"up without fuel", Up, 1000, 200, true, false, 0, 0, 0, 0, 7},
      {"up during take-off", Up, 1000, 200, false, false, 50, 0, 0, 50, 7},
      {"up paused", Up, 1000, 200, true, true, 50, 0, 0, 50, 7},
      {"down dives", Down, 1000, 200, true, false, 50, 0, 4.0, 50, 7},
      {"down works without fuel", Down, 1000, 200, true, false, 0, 0, 4.0, 0, 7},
      {"down at 384 does nothing", Down, 1000, 384, true, false, 50, 0, 0, 50, 7},
      {"down during take-off", Down, 1000, 200, false, false, 50, 0, 0, 50, 7},
      {"down paused", Down, 1000, 200, true, true, 50, 0, 0, 50, 7},
      {"left pushes", Left, 1001, 200, true, false, 50, -0.5, 0, 50, 0},
      {"left on the 75 grid burns", Left, 1050, 200, true, false, 50, -0.5, 0, 49, 0},
      {"left during take-off turns and burns", Left, 1050, 384, false, false, 50, 0, 0, 49, 0},
      {"left at x 5 ignored", Left, 5, 200, true, false, 50, 0, 0, 50, 7},
      {"left without fuel", Left, 1050, 200, true, false, 0, 0, 0, 0, 7},
      {"left paused", Left, 1050, 200, true, true, 50, 0, 0, 50, 7},
      {"right pushes", Right, 1001, 200, true, false, 50, 0.5, 0, 50, 98},
      {"right on the 75 grid burns", Right, 1125, 200, true, false, 50, 0.5, 0, 49, 98},
      {"right during take-off turns", Right, 1231, 384, false, false, 50, 0, 0, 50, 98},
      {"right at x 2456 still works", Right, 2456, 200, true, false, 50, 0.5, 0, 50, 98},
      {"right at x 2457 ignored", Right, 2457, 200, true, false, 50, 0, 0, 50, 7},
      {"right paused", Right, 1125, 200, true, true, 50, 0, 0, 50, 7},
  };
  for (const Case& c : cases) {
    ChopperX = c.x;
    ChopperY = c.y;
    ChopperFlying = c.flying;
    Paused = c.paused;
    Fuel = c.fuel;
    ChopperVelX = ChopperVelY = 0;
    // No key sets 7 (left gives 0, right gives 98), so a 7 afterwards proves the facing was not
    // touched.
    ChopperFacing = 7;
    switch (c.key) {
      case Up: ChopperKeyUp(); break;
      case Down: ChopperKeyDown(); break;
      case Left: ChopperKeyLeft(); break;
      case Right: ChopperKeyRight(); break;
    }
    EXPECT_NEAR(ChopperVelX, c.wantVelX, 1e-12) << c.what;
    EXPECT_NEAR(ChopperVelY, c.wantVelY, 1e-12) << c.what;
    EXPECT_EQ(Fuel, c.wantFuel) << c.what;
    EXPECT_EQ(ChopperFacing, c.wantFacing) << c.what;
  }
}

// After Esc the chopper stays where it was; keys held on the results must
// not drain its tank, or the results would claim it ran out of fuel.
TEST_F(ChopperTest, KeysOnTheResultsBurnNoFuel) {
  struct Case {
    const char* what;
    void (*key)();
    int16_t x, y;
    int16_t wantFacing;
  } cases[] = {
      {"up on the 25 grid", ChopperKeyUp, 1001, 200, 7},
      {"left on the 75 grid", ChopperKeyLeft, 1050, 200, 0},
      {"right on the 75 grid", ChopperKeyRight, 1125, 200, 98},
  };
  for (const Case& c : cases) {
    Fly(c.x, c.y);
    GameOver = true;
    // With a single unit left, one burn would empty the tank; the positions lie on the burning
    // grids for the same reason.
    Fuel = 1;
    ChopperFacing = 7;
    c.key();
    EXPECT_EQ(Fuel, 1) << c.what;
    EXPECT_EQ(ChopperFacing, c.wantFacing) << c.what << ": turning still follows the keys";
  }
}

TEST_F(ChopperTest, SpeedPushesStopAtTheirLimits) {
  Fly(1000, 200);
  // Exactly at the limit a push is refused; just below it the full push still applies, which is
  // how speeds slightly past the limit arise.
  ChopperVelY = -2.0;
  ChopperKeyUp();
  EXPECT_EQ(ChopperVelY, -2.0);
  ChopperVelX = -4.0;
  ChopperKeyLeft();
  EXPECT_EQ(ChopperVelX, -4.0);
  ChopperVelX = 4.0;
  ChopperKeyRight();
  EXPECT_EQ(ChopperVelX, 4.0);
}

TEST_F(ChopperTest, DownWinsOverUpAndLeftRightCancel) {
  // Both coordinates are off the burning grids. Down sets the speed to 4.0 rather than adding to
  // it, so the earlier upward push leaves no trace; left and right add -0.5 and 0.5, and the later
  // key decides the facing.
  Fly(1001, 201);
  ChopperKeyUp();
  ChopperKeyDown();
  ChopperKeyLeft();
  ChopperKeyRight();
  EXPECT_EQ(ChopperVelY, 4.0);
  EXPECT_EQ(ChopperVelX, 0.0);
  EXPECT_EQ(ChopperFacing, 98);
}

TEST_F(ChopperTest, FuelClockRoundsHalfToEvenAndWaitsForFlight) {
  struct Case {
    int16_t fuel, maxFuel;
    bool flying, paused, over;
    // The expected values fit a burn of one hundredth of MaxFuel: 50 - 0.5 = 49.5 goes to the even
    // 50, 49 - 0.5 = 48.5 to 48, 45 - 0.6 = 44.4 to 44, and 50 - 1.5 = 48.5 to 48. The last three
    // rows each block the burn by one flag.
    int16_t want;
  } cases[] = {{50, 50, true, false, false, 50}, {49, 50, true, false, false, 48},
               {45, 60, true, false, false, 44}, {50, 150, true, false, false, 48},
               {49, 50, false, false, false, 49}, {49, 50, true, true, false, 49},
               {49, 50, true, false, true, 49}};
  for (const Case& c : cases) {
    Fuel = c.fuel;
    MaxFuel = c.maxFuel;
    ChopperFlying = c.flying;
    Paused = c.paused;
    GameOver = c.over;
    BurnFuelClock();
    EXPECT_EQ(Fuel, c.want) << c.fuel << "/" << c.maxFuel;
  }
}

TEST_F(ChopperTest, RotorCyclesThroughFourRowsEvenWhilePaused) {
  Paused = true;
  const int16_t rows[] = {48, 96, 144, 0, 48};
  for (int16_t row : rows) {
    StepChopperRotor();
    EXPECT_EQ(ChopperFrameY, row);
  }
}

TEST_F(ChopperTest, PausedChopperDoesNotMove) {
  Fly(1000, 200);
  ChopperVelX = 3;
  ChopperVelY = 2;
  Paused = true;
  UpdateChopper();
  EXPECT_EQ(ChopperX, 1000);
  EXPECT_EQ(ChopperY, 200);
  // The speed survives the pause, so flight can go on as before.
  EXPECT_EQ(ChopperVelX, 3);
}

TEST_F(ChopperTest, OutOfFuelItFallsStraightDownAndCrashes) {
  Fly(1500, 100);
  // The sideways speed is there to show that it has no effect once the tank is empty: X must stay
  // at 1500 throughout the fall.
  ChopperVelX = 3;
  Fuel = 0;
  int frames = 0;
  int16_t lastY = ChopperY;
  while (!GameOver && frames < 100) {
    UpdateChopper();
    ++frames;
    EXPECT_EQ(ChopperX, 1500);
    EXPECT_GE(ChopperY, lastY);
    lastY = ChopperY;
  }
  ASSERT_TRUE(GameOver);
  EXPECT_GE(ChopperY, 403);
  // The crash uses the last three slots, 13 to 15, with blasts 49 apart, half the chopper's width
  // of 98.
  const int16_t blastX[] = {1500, 1549, 1598};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Blasts[13 + i].Active);
    EXPECT_EQ(Blasts[13 + i].X, blastX[i]);
    EXPECT_EQ(Blasts[13 + i].Y, 384);
    EXPECT_EQ(Blasts[13 + i].FrameX, 0);
  }
  for (int i = 0; i < 13; ++i) EXPECT_FALSE(Blasts[i].Active);
}

TEST_F(ChopperTest, CrashRestartsBlastsAlreadyInItsSlots) {
  Fly(800, 402);
  ChopperVelY = 1;
  Fuel = -1;
  // Slot 14 holds a blast in mid-run at offset 320; the crash must replace it, giving X 800 + 49 =
  // 849 and frame 0.
  Blasts[14] = BlastRec{true, 5, 384, 320};
  UpdateChopper();
  EXPECT_TRUE(GameOver);
  EXPECT_EQ(Blasts[14].X, 849);
  EXPECT_EQ(Blasts[14].FrameX, 0);
}

TEST_F(ChopperTest, DrawChopperCutsTheFrameOfFacingAndRotor) {
  ChopperX = 1231;
  ChopperY = 300;
  ScrollX = 958;
  // Facing and rotor row serve directly as the source offsets in the sheet, while X on screen is
  // 1231 - 958 = 273.
  ChopperFacing = 98;
  ChopperFrameY = 144;
  DrawChopper();
  ASSERT_EQ(drawn.size(), 1u);
  const DrawRecord& r = drawn[0];
  EXPECT_EQ(r.Name, "chopper");
  EXPECT_EQ(r.X, 273);
  EXPECT_EQ(r.Y, 300);
  EXPECT_EQ(r.Width, 98);
  EXPECT_EQ(r.Height, 48);
  EXPECT_EQ(r.SrcX, 98);
  EXPECT_EQ(r.SrcY, 144);
  EXPECT_TRUE(r.SheetMode);
  EXPECT_EQ(r.Alpha, 1.0f);
}

}  // namespace
