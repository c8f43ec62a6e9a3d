// The soldiers who walk across the strip, and die under bombs and blasts.
#pragma once

#include <cstdint>

struct SoldierRec {
  bool Active = false;
  double BounceVel = 0;
  int16_t X = 0;
  int16_t Y = 0;
  int16_t FrameY = 0;
  float Angle = 0;
  double VelX = 0;
  double VelY = 0;
};

inline SoldierRec Soldiers[256];
inline int16_t LiveSoldiers = 0;

// No soldier out and none killed yet.
void ResetSoldiers();
void SpawnSoldier();
void UpdateSoldiers();
// The walk step of the 50-millisecond tick.
void StepSoldierFrames();
// The minimap's green dots; soldiers still off either end of the strip get
// none until they enter it.
void MarkSoldiersOnMap();
