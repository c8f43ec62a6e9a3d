// The soldiers who walk across the strip from x -32 to the right end, and
// die under bombs (+50) and blasts (+25).
#include "forces/soldiers.h"

#include "core/conventions.h"
#include "core/state.h"
#include "forces/popups.h"
#include "graphics/textures.h"
#include "platform/random.h"
#include "sound/sound.h"
#include "world/bombs.h"
#include "world/hud.h"
#include "world/level.h"

namespace {

constexpr int16_t kGroundY = 416;
constexpr int16_t kWorldWidth = 2560;

void SoldierDown(SoldierRec& s, int32_t points, int16_t onTarget, const char* popup) {
  StopSound(SoundMiss);
  StopSound(SoundHit);
  PlaySound(SoundHit);
  LiveSoldiers -= 1;
  Score += points;
  CountBombsOnTarget(onTarget);
  SoldiersKilled += 1;
  AddPopup(popup, NearShort(s.X + 4), NearShort(s.Y - 2));
  s.Active = false;
}

// Only the bomb's top-left corner counts, so a bomb falls on through every
// soldier it touches and can kill a whole group.
bool BombHits(const BombRec& b, const SoldierRec& s) {
  return !(b.X < s.X - 4 || b.Y < s.Y - 32 || b.X > s.X + 36);
}

bool BlastHits(const BlastRec& b, const SoldierRec& s) {
  return !(b.Y < s.Y - 64 || s.X <= b.X + 10 || s.X >= b.X + 48);
}

void TurnInBounceMode(SoldierRec& s) {
  if (!CheatBounce) {
    s.Angle = 0;
  } else if (s.Y < kGroundY) {
    s.Angle = static_cast<float>(s.Angle + 0.1);
    if (s.Angle >= 6.28) s.Angle = 0;
  } else if (s.Angle > 0) {
    s.Angle = static_cast<float>(s.Angle - 0.1);
  } else {
    s.Angle = 0;
  }
}

void MoveSoldier(SoldierRec& s) {
  if (s.VelX < 10 && CheatBounce) s.VelX += Gravity;
  s.VelY += Gravity;
  s.Y = NearShort(s.Y + s.VelY);
  if (s.Y >= kGroundY) {
    s.Y = kGroundY;
    s.VelY = s.BounceVel;
    s.BounceVel = s.BounceVel / 2;
  }
  s.X = NearShort(s.X + s.VelX);
  if (s.X >= kWorldWidth) {
    LiveSoldiers -= 1;
    SoldiersMissed += 1;
    s.Active = false;
  }
}

void TestHits(SoldierRec& s) {
  for (int b = 0; b < 16 && s.Active; b++) {
    if (Bombs[b].Active && BombHits(Bombs[b], s)) SoldierDown(s, 50, 2, "+50");
    if (s.Active && Blasts[b].Active && BlastHits(Blasts[b], s)) SoldierDown(s, 25, 1, "+25");
  }
}

}  // namespace

void ResetSoldiers() {
  LiveSoldiers = 0;
  SoldiersKilled = 0;
  for (SoldierRec& soldier : Soldiers) soldier.Active = false;
}

void SpawnSoldier() {
  int i = 0;
  while (i < 256 && Soldiers[i].Active) i++;
  if (i == 256) return;
  // Only the slot just below is looked at: it keeps a marching file apart.
  if (i > 0 && Soldiers[i - 1].Active && Soldiers[i - 1].X < 64) return;
  SoldierRec& s = Soldiers[i];
  s.VelX = 2.0;
  s.Active = true;
  s.X = -32;
  s.Y = kGroundY;
  s.FrameY = 0;
  s.BounceVel = 0;
  // A reused slot would otherwise hand its last vertical speed to the newcomer.
  s.VelY = 0;
  LiveSoldiers += 1;
  if (Difficulty == 2) s.VelX = IntFloor(Rnd() * 2) + 2;
  if (Difficulty == 3) s.VelX = IntFloor(Rnd() * 5) + 2;
  if (CheatBounce) {
    s.VelX = 0;
    s.BounceVel = -IntFloor(Rnd() * 10) - 8;
  }
}

void UpdateSoldiers() {
  if (Paused) return;
  for (SoldierRec& s : Soldiers) {
    if (!s.Active) continue;
    TurnInBounceMode(s);
    DrawSprite(s.X - ScrollX, s.Y, 32, 32, "soldier", 0, s.FrameY, true, 1, s.Angle, 1, 1, 1);
    MoveSoldier(s);
    TestHits(s);
  }
}

void StepSoldierFrames() {
  for (SoldierRec& s : Soldiers) {
    if (!s.Active) continue;
    s.FrameY += 32;
    if (s.FrameY >= 128) s.FrameY = 0;
  }
}

void MarkSoldiersOnMap() {
  for (const SoldierRec& soldier : Soldiers)
    if (soldier.Active && soldier.X >= 0 && soldier.X < 2560) AddMapDot(soldier.X, soldier.Y, 2, 0.0f, 1.0f, 0.0f);
}
