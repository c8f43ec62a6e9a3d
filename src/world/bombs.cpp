// The player's bombs, released from under the chopper and falling under
// gravity, and the blasts that bombs and the crash leave on the ground.
#include "world/bombs.h"

#include "core/conventions.h"
#include "core/state.h"
#include "graphics/textures.h"
#include "sound/sound.h"
#include "world/chopper.h"
#include "world/level.h"

namespace {

constexpr int16_t kStartAmmo = 100;

constexpr int16_t kSlots = 16;
constexpr int16_t kNormalSize = 32;
constexpr int16_t kLargeSize = 128;
constexpr int16_t kLandingY = 416;  // a 32-pixel bomb's bottom on the ground line 448
constexpr int16_t kBlastTop = 384;
constexpr int16_t kBlastStrip = 512;

int16_t FreeBombSlot() {
  for (int16_t i = 0; i < kSlots; ++i)
    if (!Bombs[i].Active) return i;
  return -1;
}

// The blast is centred on the 32-pixel bomb whatever size it is drawn.
void FallOneFrame(int16_t i) {
  BombRec& bomb = Bombs[i];
  bomb.VelY = bomb.VelY + Gravity;
  bomb.Y = NearShort(bomb.Y + bomb.VelY);
  if (bomb.Y >= kLandingY) {
    bomb.VelY = 0;
    bomb.Y = 0;
    bomb.Active = false;
    AddBlast(static_cast<int16_t>(bomb.X - 16), kBlastTop, i);
  }
}

}  // namespace

void ResetBombs() {
  MaxAmmo = kStartAmmo;
  Ammo = kStartAmmo;
  BombTexture = "bomb";
  BombsDropped = 0;
  BombsOnTarget = 0;
  for (BombRec& bomb : Bombs) bomb.Active = false;
  for (BlastRec& blast : Blasts) blast.Active = false;
}

// Released only from high enough up, one every three ticks at most, and
// counted double so a blast kill can count as half a hit. The count stops at
// the top of its 16 bits: an endless supply (the invulnerability cheat, or
// crates at a high score) must not wrap it round to a negative accuracy.
void DropBomb() {
  if (Paused) return;
  if (BombCooldown <= 2 || Ammo == 0 || ChopperY >= 320) return;
  int16_t i = FreeBombSlot();
  if (i < 0) return;
  BombRec& bomb = Bombs[i];
  bomb.Active = true;
  bomb.Y = static_cast<int16_t>(ChopperY + 192 / 4);
  bomb.X = static_cast<int16_t>(ChopperX + 196 / 4 - 16);
  bomb.VelY = 0;
  CountBombRelease();
  Ammo = static_cast<int16_t>(Ammo - 1);
  BombCooldown = 0;
  StopSound(SoundDrop);
  PlaySound(SoundDrop);
}

// Each bomb is drawn where the previous frame left it, then moved, so the
// ground forces that ran earlier this frame tested the position shown.
void UpdateBombs() {
  for (int16_t i = 0; i < kSlots; ++i) {
    BombRec& bomb = Bombs[i];
    if (bomb.Size == 0) bomb.Size = kNormalSize;
    if (!bomb.Active) continue;
    DrawSprite(bomb.X - ScrollX, bomb.Y, bomb.Size, bomb.Size, BombTexture, 0, 0, false, 1.0f, 0.0f, 1.0f,
               1.0f, 1.0f);
    if (Paused) continue;
    FallOneFrame(i);
  }
}

// A slot outside the table is ignored rather than written past its end.
void AddBlast(int16_t x, int16_t y, int16_t slot) {
  if (Paused) return;
  if (slot < 0 || slot >= kSlots) return;
  StopSound(SoundMiss);
  PlaySound(SoundMiss);
  Blasts[slot] = BlastRec{true, x, y, 0};
}

void DrawBlasts() {
  if (Paused) return;
  for (const BlastRec& blast : Blasts)
    if (blast.Active)
      DrawSprite(blast.X - ScrollX, blast.Y, 64, 64, "blast", blast.FrameX, 0, true, 0.8f, 0.0f, 1.0f, 1.0f,
                 1.0f);
}

// Runs paused or not, so a blast can burn out unseen during a pause.
void StepBlasts() {
  for (BlastRec& blast : Blasts) {
    if (!blast.Active) continue;
    blast.FrameX = static_cast<int16_t>(blast.FrameX + 64);
    if (blast.FrameX >= kBlastStrip) blast.Active = false;
  }
}

void ToggleLargeBombs() {
  int16_t size = Bombs[0].Size == kLargeSize ? kNormalSize : kLargeSize;
  for (BombRec& bomb : Bombs) bomb.Size = size;
}

// Any count above 2 allows a release, so a long flight may stop counting
// rather than wrap round to a negative value that would block the bombs.
void StepBombCooldown() {
  if (BombCooldown < INT16_MAX) BombCooldown = static_cast<int16_t>(BombCooldown + 1);
}
