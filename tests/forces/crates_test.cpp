// Supply crates: how often and of which kind they come, the fall, the label
// and the pick-up with its effects.
#include "forces_fixture.h"
#include "sound/sound.h"

using CratesTest = ForcesTest;

namespace {

// Kinds of many crates created from one seeded source: counts of 0, 1, 2.
std::array<int, 3> KindsOf(int count) {
  // Calls SpawnCrate until slot 0 has received count crates and tallies their kinds. Slots 1 to 15
  // must be full beforehand, or crates would land there uncounted, and the game must not be
  // paused, or the loop would never end.
  std::array<int, 3> kinds{};
  int made = 0;
  while (made < count) {
    // Emptying the slot again gives each call exactly one place to fill.
    Crates[0].Active = false;
    SpawnCrate();
    // Most calls create nothing; at one in 500, 9000 crates take about 4.5 million calls.
    if (!Crates[0].Active) continue;
    kinds[Crates[0].Kind]++;
    made++;
  }
  return kinds;
}

}  // namespace

TEST_F(CratesTest, NothingIsCreatedWhilePausedOrWithEverySlotFull) {
  Paused = true;
  // Even at one crate in 500 calls, 20000 calls would bring about 40, so finding none is no
  // accident.
  for (int i = 0; i < 20000; i++) SpawnCrate();
  for (const CrateRec& c : Crates) EXPECT_FALSE(c.Active);
  Paused = false;
  for (CrateRec& c : Crates) c.Active = true;
  // A new crate starts at Y -32, so a slot that was overwritten would no longer hold the 7.
  for (CrateRec& c : Crates) c.Y = 7;
  for (int i = 0; i < 20000; i++) SpawnCrate();
  for (const CrateRec& c : Crates) EXPECT_EQ(c.Y, 7);
}

TEST_F(CratesTest, ASingleFreeSlotIsTakenOnceInFiveHundredCalls) {
  for (int i = 1; i < 16; i++) Crates[i].Active = true;
  int created = 0;
  for (int i = 0; i < 100000; i++) {
    Crates[0].Active = false;
    SpawnCrate();
    created += Crates[0].Active;
  }
  // 100000 calls at one in 500 give 200 on average with a spread of about 14, so 45 allows a
  // little over three times that.
  EXPECT_NEAR(created, 200, 45);
  // The slot is probably inactive by now, but clearing Active leaves the other fields, so these
  // checks read the last crate created.
  EXPECT_EQ(Crates[0].Y, -32);
  EXPECT_GE(Crates[0].X, 0);
  EXPECT_LE(Crates[0].X, 2495);
}

TEST_F(CratesTest, KindChancesFollowTheFuelGauge) {
  struct Case {
    int16_t fuel;
    // Each row adds up to 1. One crate in 15 is a mystery crate at any of these levels; the other
    // 14/15 are split evenly at fuel 37, and five to one for ammo from 38 on: 14/15 * 5/6 = 7/9.
    double mystery, ammo, fuelCrates;  // expected shares
  } cases[] = {{37, 1 / 15.0, 7 / 15.0, 7 / 15.0}, {38, 1 / 15.0, 7 / 9.0, 7 / 45.0}, {50, 1 / 15.0, 7 / 9.0, 7 / 45.0}};
  for (const Case& c : cases) {
    // Returns to the fixture's start values for each case, so the slots and the fuel must be set
    // after it.
    SetUp();
    for (int i = 1; i < 16; i++) Crates[i].Active = true;
    Fuel = c.fuel;
    const int n = 9000;
    std::array<int, 3> kinds = KindsOf(n);
    EXPECT_NEAR(kinds[0] / double(n), c.mystery, 0.015) << "fuel " << c.fuel;
    EXPECT_NEAR(kinds[1] / double(n), c.ammo, 0.02) << "fuel " << c.fuel;
    EXPECT_NEAR(kinds[2] / double(n), c.fuelCrates, 0.02) << "fuel " << c.fuel;
  }
}

TEST_F(CratesTest, UpgradeCheatMakesEveryCrateAMysteryCrate) {
  CheatUpgradeCratesOnly = true;
  for (int i = 1; i < 16; i++) Crates[i].Active = true;
  std::array<int, 3> kinds = KindsOf(200);
  // At the usual one in 15, only about 13 of the 200 would be mystery crates.
  EXPECT_EQ(kinds[0], 200);
}

TEST_F(CratesTest, FallingCrateShowsItsChuteAndCannotBeCaught) {
  ScrollX = 100;
  // One pixel above the ground, which is at 416. The chopper is already within reach, so only the
  // fall keeps this crate from being caught.
  Crates[0] = CrateRec{true, 1, 500, 415};
  ChopperX = 500;
  ChopperY = 400;
  UpdateCrates();
  ASSERT_EQ(Drawn.size(), 2u);
  EXPECT_EQ(Drawn[0].Name, "chute");
  // World X 500 less the scroll of 100. The chute hangs 32 above the crate: 415 - 32 = 383.
  EXPECT_EQ(Drawn[0].X, 400);
  EXPECT_EQ(Drawn[0].Y, 383);
  EXPECT_EQ(Drawn[1].Name, "crate");
  EXPECT_EQ(Drawn[1].Y, 415);
  EXPECT_TRUE(Crates[0].Active);
  // The crate was drawn at 415 and moved afterwards, so the picture shows the position before the
  // step.
  EXPECT_EQ(Crates[0].Y, 416);
  Drawn.clear();
  UpdateCrates();  // now on the ground, and the chopper is right on it
  // The crate is still drawn on the pass that catches it, now without its chute.
  ASSERT_EQ(Drawn.size(), 1u);
  EXPECT_FALSE(Crates[0].Active);
  EXPECT_EQ(CratesCaught, 1);
}

TEST_F(CratesTest, PickUpReach) {
  // Crate on the ground at x 500: from 38 above its top to 32 below, 64 either side.
  struct Case {
    int16_t chopperX, chopperY;
    bool caught;
  } cases[] = {{500, 378, true}, {500, 377, false}, {500, 448, true}, {500, 449, false},
               {436, 400, true}, {435, 400, false}, {564, 400, true}, {565, 400, false}};
  // Each pair of cases sits on either side of one edge: 416 - 38 = 378 and 416 + 32 = 448 are the
  // last heights that catch, 500 - 64 = 436 and 500 + 64 = 564 the last columns.
  for (const Case& c : cases) {
    SetUp();
    Crates[0] = CrateRec{true, 1, 500, 416};
    ChopperX = c.chopperX;
    ChopperY = c.chopperY;
    UpdateCrates();
    EXPECT_EQ(!Crates[0].Active, c.caught) << c.chopperX << "," << c.chopperY;
  }
}

TEST_F(CratesTest, LabelRangeAndText) {
  struct Case {
    int16_t kind, chopperX, chopperY;
    const char* label;  // nullptr: no label
    int32_t textX;
  } cases[] = {{1, 500, 172, "AMMO", 500}, {2, 500, 268, "FUEL", 500}, {0, 628, 200, "???", 501},
               {1, 500, 171, nullptr, 0},  {1, 500, 269, nullptr, 0},  {1, 372, 200, "AMMO", 500},
               {1, 371, 200, nullptr, 0},  {1, 629, 200, nullptr, 0}};
  // For a crate at 500,300 the label shows with the chopper 32 to 128 above it (172 to 268) and up
  // to 128 to either side (372 to 628). The cases one pixel further out must draw no label.
  for (const Case& c : cases) {
    SetUp();
    Crates[0] = CrateRec{true, c.kind, 500, 300};
    ChopperX = c.chopperX;
    ChopperY = c.chopperY;
    UpdateCrates();
    if (!c.label) {
      // Only the chute and the crate are drawn.
      EXPECT_EQ(Drawn.size(), 2u) << c.chopperX << "," << c.chopperY;
      continue;
    }
    ASSERT_EQ(Drawn.size(), 4u) << c.chopperX << "," << c.chopperY;
    // The dark box comes before the text, which would otherwise be covered. It starts 8 left of
    // and 16 above the crate, and the text 2 below the box's top.
    EXPECT_EQ(Drawn[2].What, DrawRecord::ColorRect);
    EXPECT_EQ(Drawn[2].X, 492);
    EXPECT_EQ(Drawn[2].Y, 284);
    EXPECT_EQ(Drawn[2].Width, 48);
    EXPECT_EQ(Drawn[2].Height, 14);
    EXPECT_EQ(Drawn[3].Name, c.label);
    EXPECT_EQ(Drawn[3].X, c.textX);
    EXPECT_EQ(Drawn[3].Y, 286);
  }
}

TEST_F(CratesTest, WhatEachKindGives) {
  struct Case {
    int16_t kind, ammo, maxAmmo, fuel, maxFuel;
    int16_t wantAmmo, wantFuel;
    const char* popup;
    int16_t sound;
  } cases[] = {
      {1, 90, 100, 20, 50, 100, 20, "AMMO UP", 10},
      {1, 10, 100, 20, 50, 35, 20, "AMMO UP", 10},
      {2, 10, 100, 20, 50, 10, 36, "FUEL UP", 11},
      {2, 10, 100, 45, 50, 10, 50, "FUEL UP", 11},
  };
  // Ammo going from 10 to 35 shows a gain of 25, and fuel from 20 to 36 a gain of 16. The other
  // two rows would pass their maximum, 90 + 25 = 115 and 45 + 16 = 61, and stop at 100 and 50.
  for (const Case& c : cases) {
    SetUp();
    Crates[0] = CrateRec{true, c.kind, 500, 416};
    ChopperX = 500;
    ChopperY = 400;
    Ammo = c.ammo;
    MaxAmmo = c.maxAmmo;
    Fuel = c.fuel;
    MaxFuel = c.maxFuel;
    // The counters run on from case to case, so they are read before the pick-up and only the
    // difference is checked.
    int crateSounds = SoundStartCount(8), kindSounds = SoundStartCount(c.sound);
    UpdateCrates();
    EXPECT_EQ(Ammo, c.wantAmmo);
    EXPECT_EQ(Fuel, c.wantFuel);
    EXPECT_EQ(ActivePopups(c.popup), 1);
    EXPECT_EQ(Popups[0].X, 516);
    EXPECT_EQ(Popups[0].Y, 398);
    EXPECT_EQ(SoundStartCount(8) - crateSounds, 1);
    EXPECT_EQ(SoundStartCount(c.sound) - kindSounds, 1);
  }
}

TEST_F(CratesTest, MysteryCratesRaiseAndFillTheirMaximum) {
  int sawFuel = 0, sawAmmo = 0;
  for (int round = 0; round < 60; round++) {
    Crates[0] = CrateRec{true, 0, 500, 416};
    ChopperX = 500;
    ChopperY = 400;
    Score = 800;
    // Reset each round, because raised maxima would otherwise add up and leave the ranges checked
    // below.
    Ammo = 5, MaxAmmo = 100, Fuel = 5, MaxFuel = 50;
    // A popup left from an earlier round would make this round look like the wrong branch.
    for (PopupRec& p : Popups) p.Active = false;
    UpdateCrates();
    if (ActivePopups("MAX FUEL UP!!")) {
      sawFuel++;
      // At a score of 800 the rise is 0 to 99 for fuel and 0 to 199 for ammo, so an unchanged
      // maximum is allowed too.
      EXPECT_GE(MaxFuel, 50);
      EXPECT_LE(MaxFuel, 149);
      EXPECT_EQ(Fuel, MaxFuel);
      EXPECT_EQ(MaxAmmo, 100);
    } else {
      ASSERT_EQ(ActivePopups("MAX AMMO UP!!"), 1);
      sawAmmo++;
      EXPECT_GE(MaxAmmo, 100);
      EXPECT_LE(MaxAmmo, 299);
      EXPECT_EQ(Ammo, MaxAmmo);
      EXPECT_EQ(MaxFuel, 50);
    }
  }
  EXPECT_GT(sawFuel, 0);
  // The branch is random, and over 60 rounds ammo has to come up more often than fuel.
  EXPECT_GT(sawAmmo, sawFuel);
}

TEST_F(CratesTest, MysteryCrateAtScoreZeroOnlyFills) {
  for (int round = 0; round < 30; round++) {
    Crates[0] = CrateRec{true, 0, 500, 416};
    ChopperX = 500;
    ChopperY = 400;
    Ammo = 5, Fuel = 5;
    UpdateCrates();
    EXPECT_EQ(MaxAmmo, 100);
    EXPECT_EQ(MaxFuel, 50);
    // Both gauges were put at 5 this round, so one standing at its maximum was filled by this
    // crate, whichever branch was drawn.
    EXPECT_TRUE(Ammo == 100 || Fuel == 50);
  }
}

TEST_F(CratesTest, MysteryFuelBranchWithAnEmptyTankOnlyUsesTheCrateUp) {
  int emptyPickUps = 0;
  for (int round = 0; round < 60; round++) {
    for (PopupRec& p : Popups) p.Active = false;
    Crates[0] = CrateRec{true, 0, 500, 416};
    ChopperX = 500;
    ChopperY = 400;
    Fuel = 0;
    Score = 800;
    int fuelSounds = SoundStartCount(13);
    UpdateCrates();
    EXPECT_FALSE(Crates[0].Active);
    EXPECT_EQ(SoundStartCount(13), fuelSounds);
    EXPECT_EQ(Fuel, 0);
    EXPECT_EQ(MaxFuel, 50);
    // With no ammo popup the round took the fuel branch, which on an empty tank gives no fuel, no
    // raise and no sound 13.
    emptyPickUps += ActivePopups("MAX AMMO UP!!") == 0;
  }
  // At least one round must have gone that way, or the checks above would have shown nothing about
  // it.
  EXPECT_GT(emptyPickUps, 0);
}

TEST_F(CratesTest, RaisedMaximaStopAtTheLargest16BitValue) {
  for (int round = 0; round < 40; round++) {
    Crates[0] = CrateRec{true, 0, 500, 416};
    ChopperX = 500;
    ChopperY = 400;
    Score = 2000000000;
    // The tank must not be empty, as the fuel branch would then raise nothing.
    Fuel = 5;
    MaxAmmo = 32000;
    MaxFuel = 32000;
    UpdateCrates();
    // A sum that wrapped past 32767 would come out negative and fail here.
    EXPECT_GE(MaxAmmo, 32000);
    EXPECT_GE(MaxFuel, 32000);
  }
  // Each round starts both maxima at 32000 again, so this looks at the last round, where one
  // branch must have hit the limit.
  EXPECT_TRUE(MaxAmmo == 32767 || MaxFuel == 32767);
}
