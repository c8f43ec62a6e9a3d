// Tanks rolling along the ground, their bullets and the bomb hits on them.
#pragma once

#include <cstdint>

struct TankRec {
  bool Active = false;
  int16_t HitPoints = 0;
  float X = 0;
  float Y = 0;
  int16_t FrameX = 0;
  int16_t Height = 0;
  int16_t Width = 0;
  bool BulletActive = false;
  double BulletVelY = 0;
  double BulletVelX = 0;
  int16_t BulletX = 0;
  int16_t BulletY = 0;
  float TintR = 1, TintG = 1, TintB = 1;
};

inline TankRec Tanks[32];
inline int16_t LiveTanks = 0;

// No tank out and none destroyed yet.
void ResetTanks();
void SpawnTank();
void UpdateTanks();
// The tread step of the 50-millisecond tick.
void StepTankFrames();
// The 250-millisecond tint reset of every slot.
void ResetTankTints();
// The minimap's blue dots, for the tanks inside the strip.
void MarkTanksOnMap();
