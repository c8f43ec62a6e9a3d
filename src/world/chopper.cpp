// The player's chopper: the take-off climb, flight under the arrow keys with
// drag and the flight band, the fuel it burns, and the crash when it is dry.
#include "world/chopper.h"

#include "core/conventions.h"
#include "core/state.h"
#include "graphics/textures.h"
#include "world/bombs.h"
#include "world/level.h"

namespace {

constexpr int16_t kWidth = 98;
constexpr int16_t kHeight = 48;
constexpr int16_t kTopOfBand = 96;
constexpr int16_t kBottomOfBand = 384;
constexpr int16_t kRightLimit = 2432;
constexpr int16_t kTakeOffEnd = 128;
constexpr int16_t kBlastTop = 384;
// Mid-strip, less a quarter of the chopper sheet's width.
constexpr int16_t kStartX = 2560 / 2 - 196 / 4;
constexpr int16_t kStartFuel = 50;

// Out of fuel the chopper drops straight down from where it is; its top
// passing 402 puts its skids on the ground line.
void Fall() {
  ChopperVelY = ChopperVelY + Gravity;
  ChopperY = NearShort(ChopperY + ChopperVelY);
  if (ChopperY > 450 - kHeight) {
    AddBlast(ChopperX, kBlastTop, 13);
    AddBlast(NearShort(ChopperX + 49.0), kBlastTop, 14);
    AddBlast(NearShort(ChopperX + 98.0), kBlastTop, 15);
    GameOver = true;
  }
}

// Each second test sees what the first left, so a tiny residue can flip
// between two values without ever showing in the rounded position.
void Drag(double& speed) {
  if (speed > 0) speed = speed - 0.1;
  if (speed < 0) speed = speed + 0.1;
}

void KeepInFlightBand() {
  if (ChopperY > kBottomOfBand) {
    ChopperVelY = 0;
    ChopperY = kBottomOfBand;
  } else if (ChopperY < kTopOfBand) {
    ChopperVelY = 0;
    ChopperY = kTopOfBand;
  }
  if (ChopperX < 0) {
    ChopperVelX = 0;
    ChopperX = 0;
  } else if (ChopperX > kRightLimit) {
    ChopperX = kRightLimit;
    ChopperVelX = 0;
  }
}

// The climb tests the speed before each push, so it tops out a little past 2.
void TakeOffClimb() {
  if (ChopperY > kTakeOffEnd) {
    if (ChopperVelY > -2.0) ChopperVelY = ChopperVelY - 0.2;
  } else {
    ChopperFlying = true;
    ChopperVelY = 0;
  }
}

// Once the game is over the chopper is gone from the screen, but the keys
// still turn it; they must not go on burning its fuel, or a game left with
// Esc could end up reading "You Are Out of Fuel!" on the results.
void BurnKeyFuel() {
  if (!GameOver) Fuel = static_cast<int16_t>(Fuel - 1);
}

// Sideways flight burns one unit at every 75th column, judged from the
// position of the last update.
void BurnSidewaysFuel() {
  if (ChopperX % 75 == 0) BurnKeyFuel();
}

}  // namespace

void ResetChopper() {
  ChopperVelX = 0;
  ChopperVelY = 0;
  ChopperY = kBottomOfBand;
  Fuel = kStartFuel;
  MaxFuel = kStartFuel;
  ChopperX = kStartX;
  ChopperFlying = false;
}

void UpdateChopper() {
  if (Paused) return;
  if (Fuel <= 0) {
    Fall();
  } else {
    ChopperX = NearShort(ChopperX + ChopperVelX);
    ChopperY = NearShort(ChopperY + ChopperVelY);
    if (ChopperFlying) {
      Drag(ChopperVelY);
      Drag(ChopperVelX);
      KeepInFlightBand();
      return;
    }
  }
  if (!ChopperFlying) TakeOffClimb();
}

void DrawChopper() {
  DrawSprite(ChopperX - ScrollX, ChopperY, kWidth, kHeight, "chopper", ChopperFacing, ChopperFrameY, true,
             1.0f, 0.0f, 1.0f, 1.0f, 1.0f);
}

void StepChopperRotor() {
  ChopperFrameY = static_cast<int16_t>(ChopperFrameY + 192 / 4);
  if (ChopperFrameY >= 192) ChopperFrameY = 0;
}

// Half a unit a second at the starting tank rounds to even, so a full even
// tank holds and an odd one drops by one.
void BurnFuelClock() {
  if (Paused || GameOver || !ChopperFlying) return;
  Fuel = NearShort(Fuel - MaxFuel / 100.0);
}

void ChopperKeyUp() {
  if (ChopperY <= kTakeOffEnd || Fuel <= 0 || !ChopperFlying || Paused) return;
  if (ChopperVelY > -2.0) ChopperVelY = ChopperVelY - 0.2;
  if (ChopperY % 25 == 0) BurnKeyFuel();
}

// A dive sets the speed outright, so it wins over a held Up and can even
// brake a fall once the fuel is gone.
void ChopperKeyDown() {
  if (ChopperY >= kBottomOfBand || !ChopperFlying || Paused) return;
  ChopperVelY = 4.0;
}

// Turning and the fuel test work during the take-off climb too; only the
// push waits for flight.
void ChopperKeyLeft() {
  if (ChopperX <= 5 || Fuel <= 0 || Paused) return;
  ChopperFacing = 0;
  if (ChopperVelX > -4.0 && ChopperFlying) ChopperVelX = ChopperVelX - 0.5;
  BurnSidewaysFuel();
}

void ChopperKeyRight() {
  if (ChopperX >= 2560 - 196 / 2 - 5 || Fuel <= 0 || Paused) return;
  ChopperFacing = 196 / 2;
  if (ChopperVelX < 4.0 && ChopperFlying) ChopperVelX = ChopperVelX + 0.5;
  BurnSidewaysFuel();
}
