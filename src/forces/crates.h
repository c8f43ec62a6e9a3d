// Parachuted supply crates and what picking one up gives.
#pragma once

#include <cstdint>

struct CrateRec {
  bool Active = false;
  int16_t Kind = 0;  // 0 mystery, 1 ammunition, 2 fuel
  int16_t X = 0;
  int16_t Y = 0;
};

inline CrateRec Crates[16];

// No crate falling and none caught yet.
void ResetCrates();
void SpawnCrate();
void UpdateCrates();
// The minimap's dots of the falling crates, coloured by kind.
void MarkCratesOnMap();
