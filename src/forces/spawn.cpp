// When soldiers, tanks and crates enter the modern game: more soldiers as
// the score grows, a tank per thousand points, crates while supplies run low.
#include "forces/spawn.h"

#include "core/conventions.h"
#include "core/state.h"
#include "forces/crates.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"

void RunSpawnSchedule() {
  if (IntFloor(Score / 100.0) + Difficulty > LiveSoldiers) SpawnSoldier();
  if (IntFloor(Score / 1000.0) > LiveTanks) SpawnTank();
  if (Ammo <= IntFloor(MaxAmmo / 3.0)) SpawnCrate();
  if (Fuel <= IntFloor(MaxFuel / 4.0)) SpawnCrate();
}
