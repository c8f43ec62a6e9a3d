// Tanks rolling from the left end of the strip to the right, the one bullet
// each may have in flight at a low chopper, and the bomb hits on them.
#include "forces/tanks.h"

#include "core/conventions.h"
#include "core/loop.h"
#include "core/state.h"
#include "forces/popups.h"
#include "graphics/textures.h"
#include "platform/random.h"
#include "sound/sound.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/hud.h"
#include "world/level.h"

namespace {

constexpr int16_t kTankWidth = 88;  // Near(264 / 3): one frame of the tread sheet
constexpr int16_t kTankHeight = 64;
constexpr float kWorldWidth = 2560;

void DrawTank(const TankRec& t) {
  DrawSprite(NearLong(t.X - ScrollX), NearLong(t.Y), t.Width, t.Height, "tank", t.FrameX, 0, true, 1, 0,
             t.TintR, t.TintG, t.TintB);
}

void MoveBullet(TankRec& t) {
  DrawSprite(t.BulletX - 4 - ScrollX, t.BulletY - 4, 16, 16, "bullet", 0, 0, false, 1, 0, 1, 1, 1);
  t.BulletVelY += Gravity;
  t.BulletY = NearShort(t.BulletY + t.BulletVelY);
  t.BulletX = NearShort(t.BulletX + t.BulletVelX);
  if (t.BulletY > 480) t.BulletActive = false;
  // The chopper's box is 98 wide; the height test reaches a little below its 48-pixel sprite.
  if (ChopperX <= t.BulletX && t.BulletX <= ChopperX + 98 && ChopperY < t.BulletY && t.BulletY < ChopperY + 64) {
    t.BulletActive = false;
    Fuel = NearShort(Fuel - MaxFuel / 10.0);
  }
}

bool ChopperInFiringWindow(const TankRec& t) {
  return t.Y - 16 > ChopperY && ChopperY > 210 && t.X + 88 <= ChopperX && ChopperX < t.X + 396;
}

void MaybeFire(TankRec& t) {
  if (!ChopperInFiringWindow(t) || IntFloor(Rnd() * 25) != 0) return;
  t.BulletActive = true;
  t.BulletVelY = -12;
  t.BulletVelX = 8;
  t.BulletX = NearShort(t.X + 68);
  t.BulletY = NearShort(t.Y + 3);
  StopSound(SoundTankShot);
  PlaySound(SoundTankShot);
}

void DrawHealthBar(const TankRec& t) {
  if (!(t.Y - 185 <= ChopperY && ChopperY <= t.Y - 32 && t.X - 96 <= ChopperX && ChopperX <= t.X + 128 &&
        t.HitPoints > 0))
    return;
  int32_t x = NearLong(t.X + 16 - ScrollX);
  int32_t y = NearLong(t.Y - 5);
  DrawGradientRect(x, y, t.Width - 32, 3, 0.6f, 0, 0, 0.9f);
  DrawGradientRect(x, y, NearLong((t.Width - 32) * t.HitPoints / 3.0), 3, 0, 0.7f, 0, 0.9f);
}

void HitTank(TankRec& t, int b) {
  BombRec& bomb = Bombs[b];
  bomb.VelY = 0;
  bomb.Y = 0;
  bomb.Active = false;
  AddBlast(static_cast<int16_t>(bomb.X - 16), 384, static_cast<int16_t>(b));
  t.TintG = t.TintB = 0.25f;
  CountBombsOnTarget(2);
  t.HitPoints -= 1;
  StopSound(SoundMiss);
  StopSound(SoundHit);
  PlaySound(SoundHit);
  if (t.HitPoints <= 0) {
    LiveTanks -= 1;
    Score += 100;
    AddPopup("+100", NearShort(t.X + 50), NearShort(t.Y - 2));
    TanksKilled += 1;
    t.Active = false;
  }
}

// A tank takes at most one hit per frame: the lowest-numbered bomb over it
// explodes, any other keeps falling.
void TestBombHits(TankRec& t) {
  for (int b = 0; b < 16; b++) {
    const BombRec& bomb = Bombs[b];
    if (bomb.Active && bomb.Y >= t.Y - 32 && t.X - 4 <= bomb.X && bomb.X <= t.X + t.Width + 4) {
      HitTank(t, b);
      return;
    }
  }
}

void UpdateTank(TankRec& t) {
  if (t.Height == 0) t.Height = kTankHeight;
  if (t.Width == 0) t.Width = kTankWidth;
  DrawTank(t);
  if (FrameToggle) t.X += 1;
  if (t.X >= kWorldWidth) {
    LiveTanks -= 1;
    SoldiersMissed += 1;
    t.Active = false;
  }
  if (t.BulletActive)
    MoveBullet(t);
  else
    MaybeFire(t);
  DrawHealthBar(t);
  TestBombHits(t);
}

}  // namespace

void ResetTanks() {
  LiveTanks = 0;
  TanksKilled = 0;
  for (TankRec& tank : Tanks) tank.Active = false;
}

void SpawnTank() {
  int i = 0;
  while (i < 32 && Tanks[i].Active) i++;
  if (i == 32) return;
  if (i > 0 && Tanks[i - 1].Active && Tanks[i - 1].X < 128) return;
  TankRec& t = Tanks[i];
  t.TintR = t.TintG = t.TintB = 1;
  t.HitPoints = 3;
  t.Active = true;
  t.X = -kTankWidth;
  t.Y = 384;
  t.FrameX = 0;
  // A bullet left in flight by the slot's last tank must not come back with the new one.
  t.BulletActive = false;
  LiveTanks += 1;
}

void UpdateTanks() {
  if (Paused) return;
  for (TankRec& t : Tanks)
    if (t.Active) UpdateTank(t);
}

void StepTankFrames() {
  for (TankRec& t : Tanks) {
    if (!t.Active) continue;
    t.FrameX = static_cast<int16_t>(t.FrameX + kTankWidth);
    if (t.FrameX >= 264) t.FrameX = 0;
  }
}

void ResetTankTints() {
  for (TankRec& t : Tanks) t.TintR = t.TintG = t.TintB = 1;
}

void MarkTanksOnMap() {
  for (const TankRec& tank : Tanks)
    if (tank.Active && tank.X >= 0 && tank.X < 2560) AddMapDot(tank.X, tank.Y, 4, 0.0f, 0.0f, 1.0f);
}
