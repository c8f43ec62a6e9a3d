// The spawn schedule: which creators each 50-ms tick calls, by score,
// difficulty and supplies.
#include "forces/spawn.h"
#include "forces_fixture.h"

using SpawnTest = ForcesTest;

TEST_F(SpawnTest, SoldierLimitGrowsWithScoreAndDifficulty) {
  struct Case {
    int32_t score;
    int16_t difficulty, live;
    bool spawns;
  } cases[] = {{0, 1, 0, true},    {0, 1, 1, false},  {99, 1, 1, false}, {100, 1, 1, true},
               {100, 1, 2, false}, {0, 3, 2, true},   {0, 3, 3, false},  {250, 2, 3, true},
               {250, 2, 4, false}};
  for (const Case& c : cases) {
    SetUp();
    Score = c.score;
    Difficulty = c.difficulty;
    for (int i = 0; i < c.live; i++) PlaceSoldier(i, 1000);
    RunSpawnSchedule();
    EXPECT_EQ(LiveSoldiers, c.live + (c.spawns ? 1 : 0)) << c.score << " " << c.difficulty << " " << c.live;
  }
}

TEST_F(SpawnTest, TanksJoinPerThousandPoints) {
  struct Case {
    int32_t score;
    int16_t live;
    bool spawns;
  } cases[] = {{999, 0, false}, {1000, 0, true}, {1999, 1, false}, {2000, 1, true}};
  for (const Case& c : cases) {
    SetUp();
    Score = c.score;
    Difficulty = 3;
    for (int i = 0; i < 40; i++) PlaceSoldier(i, 1000);  // keep the soldier test quiet
    for (int i = 0; i < c.live; i++) PlaceTank(i, 1000);
    RunSpawnSchedule();
    EXPECT_EQ(LiveTanks, c.live + (c.spawns ? 1 : 0)) << c.score;
  }
}

TEST_F(SpawnTest, CratesAreAskedForWhileSuppliesRunLow) {
  // One free crate slot: the number of crates over many ticks shows how
  // many times per tick SpawnCrate was asked.
  struct Case {
    int16_t ammo, fuel;
    int requests;
  } cases[] = {{34, 13, 0}, {33, 13, 1}, {34, 12, 1}, {33, 12, 2}};
  for (const Case& c : cases) {
    SetUp();
    for (int i = 0; i < 3; i++) PlaceSoldier(i, 1000);
    for (int i = 1; i < 16; i++) Crates[i].Active = true;
    int crates = 0;
    for (int tick = 0; tick < 50000; tick++) {
      Ammo = c.ammo;
      Fuel = c.fuel;
      Crates[0].Active = false;
      RunSpawnSchedule();
      crates += Crates[0].Active;
    }
    EXPECT_NEAR(crates, 100 * c.requests, 30 + 10 * c.requests) << c.ammo << " " << c.fuel;
  }
}
