// The game's one random source. The game reseeds it "from the clock" before
// many draws; under the harness the seed is fixed, so a run repeats exactly.
#pragma once

#include <cstdint>

// Fix the seed that every later Randomize mixes with the clock.
void SetRandomSeed(uint64_t seed);
// Restart the generator from the seed and the current tick count.
void Randomize();
// A uniform fraction r with 0 <= r < 1, in single precision.
float Rnd();

// Where the source stands between reseeds: the fixed seed and how many
// reseeds it has had. The next reseed depends on nothing else but the
// clock, so a replay that puts this back draws what the game drew.
struct RandomSourceRec {
  uint64_t Seed;
  uint64_t Reseeds;
};
RandomSourceRec RandomSourceState();
void RestoreRandomSource(const RandomSourceRec& state);
