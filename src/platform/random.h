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
