// Supply crates: parachuted at a random place while ammunition or fuel runs
// low, picked up by hovering down to them on the ground.
#include "forces/crates.h"

#include "core/conventions.h"
#include "core/loop.h"
#include "core/state.h"
#include "forces/popups.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "platform/random.h"
#include "sound/sound.h"
#include "world/chopper.h"
#include "world/hud.h"
#include "world/level.h"

namespace {

// Crates live in the 16 fixed slots of Crates, and Active alone says whether a slot is in use.
// SpawnCrate fills a free slot above the screen; UpdateCrates then draws each active crate, tests
// it against the chopper and lowers it a pixel per call until it lies at this height, where PickUp
// can give its supply and free the slot. Spawning and updating both stand still while Paused is
// set.
constexpr int16_t kGroundY = 416;

void Restart(SoundSlot slot) {
  StopSound(slot);
  PlaySound(slot);
}

// Raised capacities stop at the largest 16-bit value instead of wrapping
// round to a negative maximum at very high scores.
int16_t RaisedCapacity(int16_t capacity, double raise) {
  return ClampToShort(capacity + IntFloor(raise));
}

// One catch in five raises fuel, the others ammunition, by a random share of the score: at 1000
// points fuel gains less than 125 and ammunition less than 250.
void MysteryPickUp() {
  int16_t x = static_cast<int16_t>(ChopperX + 16);
  int16_t y = static_cast<int16_t>(ChopperY - 2);
  if (IntFloor(Rnd() * 5) == 0) {
    // On an empty tank nothing is given, yet PickUp still counts the crate and frees its slot.
    if (Fuel <= 0) return;
    Restart(SoundMaxFuelUp);
    AddPopup("MAX FUEL UP!!", x, y);
    MaxFuel = RaisedCapacity(MaxFuel, IntFloor(Score / 8.0) * Rnd());
    Fuel = MaxFuel;
  } else {
    Restart(SoundMaxAmmoUp);
    AddPopup("MAX AMMO UP!!", x, y);
    MaxAmmo = RaisedCapacity(MaxAmmo, IntFloor(Score / 4.0) * Rnd());
    Ammo = MaxAmmo;
  }
}

void PickUp(CrateRec& c) {
  Restart(SoundCrate);
  CratesCaught += 1;
  int16_t x = static_cast<int16_t>(ChopperX + 16);
  int16_t y = static_cast<int16_t>(ChopperY - 2);
  if (c.Kind == 1) {
    Restart(SoundAmmoUp);
    AddPopup("AMMO UP", x, y);
    // The sum can pass 16 bits, so it is clamped before the maximum is applied: 29000 of 30000
    // gives 36500, then 32767, then 30000.
    Ammo = ClampToShort(Ammo + IntFloor(MaxAmmo * 0.25));
    if (Ammo > MaxAmmo) Ammo = MaxAmmo;
  } else if (c.Kind == 2) {
    Restart(SoundFuelUp);
    AddPopup("FUEL UP", x, y);
    Fuel = ClampToShort(Fuel + IntFloor(MaxFuel * 0.33));
    if (Fuel > MaxFuel) Fuel = MaxFuel;
  } else {
    MysteryPickUp();
  }
  c.Active = false;
}

void DrawLabel(const CrateRec& c) {
  if (!(c.Y - 128 <= ChopperY && ChopperY <= c.Y - 32 && c.X - 128 <= ChopperX && ChopperX <= c.X + 128)) return;
  DrawGradientRect(c.X - 8 - ScrollX, c.Y - 16, 48, 14, 0, 0, 0, 0.88f);
  int16_t y = static_cast<int16_t>(c.Y - 14);
  if (c.Kind == 1)
    DrawText(FontTerminal9, "AMMO", static_cast<int16_t>(c.X - ScrollX), y, ColorWhite);
  else if (c.Kind == 2)
    DrawText(FontTerminal9, "FUEL", static_cast<int16_t>(c.X - ScrollX), y, ColorWhite);
  else
    DrawText(FontTerminal9, "???", static_cast<int16_t>(c.X + 1 - ScrollX), y, ColorWhite);
}

// Only a landed crate counts: at Y 416 the chopper must be between 378 and 448, and within 64
// pixels to either side.
bool WithinPickUpReach(const CrateRec& c) {
  return c.Y >= kGroundY && c.Y - 38 <= ChopperY && ChopperY <= c.Y + 32 && c.X - 64 <= ChopperX &&
         ChopperX <= c.X + 64;
}

void UpdateCrate(CrateRec& c) {
  if (c.Y < kGroundY) DrawSprite(c.X - ScrollX, c.Y - 32, 32, 32, "chute", 0, 0, false, 1, 0, 1, 1, 1);
  DrawSprite(c.X - ScrollX, c.Y, 32, 32, "crate", 0, 0, false, 1, 0, 1, 1, 1);
  DrawLabel(c);
  if (WithinPickUpReach(c)) PickUp(c);
  if (c.Y < kGroundY) c.Y += 1;
}

}  // namespace

void ResetCrates() {
  CratesCaught = 0;
  for (CrateRec& crate : Crates) crate.Active = false;
}

void SpawnCrate() {
  if (Paused) return;
  int taken = -1;
  // Each free slot has its own chance of one in 500, so a call usually drops nothing, and drops
  // grow rarer as slots fill.
  for (int i = 0; i < 16 && taken < 0; i++)
    if (!Crates[i].Active && IntFloor(Rnd() * 500) == 0) taken = i;
  if (taken < 0) return;
  CrateRec& c = Crates[taken];
  c.Active = true;
  c.Kind = static_cast<int16_t>(IntFloor(Rnd() * 2) + 1);
  c.Y = -32;
  c.X = static_cast<int16_t>(IntFloor(Rnd() * 2496));
  // With the tank three quarters full, two in three fuel crates become ammunition.
  if (Fuel >= 0.75 * MaxFuel && c.Kind == 2) c.Kind = IntFloor(Rnd() * 3) == 0 ? 2 : 1;
  // Rolled last, so it overrides either supply.
  if (IntFloor(Rnd() * 15) == 0) c.Kind = 0;
  // The upgrade cheat turns every drop into a mystery crate.
  if (CheatUpgradeCratesOnly) c.Kind = 0;
}

void UpdateCrates() {
  if (Paused) return;
  for (CrateRec& c : Crates)
    if (c.Active) UpdateCrate(c);
}

void MarkCratesOnMap() {
  for (const CrateRec& crate : Crates) {
    if (!crate.Active) continue;
    switch (crate.Kind) {
      case 0: AddMapDot(crate.X, crate.Y, 2, 0.0f, 1.0f, 1.0f); break;
      case 1: AddMapDot(crate.X, crate.Y, 2, 1.0f, 0.0f, 1.0f); break;
      case 2: AddMapDot(crate.X, crate.Y, 2, 1.0f, 1.0f, 0.0f); break;
      default: break;
    }
  }
}
