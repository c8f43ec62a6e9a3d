// A seeded 64-bit generator; reseeding mixes the fixed seed with the clock.
#include "platform/random.h"

#include "platform/system.h"

#include <chrono>
#include <random>

namespace {

uint64_t baseSeed = static_cast<uint64_t>(
    std::chrono::steady_clock::now().time_since_epoch().count());
std::mt19937_64 generator(baseSeed);
// Reseeds inside one millisecond must still give independent draws, or the
// theme and the words of a level name would all come from one number.
uint64_t reseedCount = 0;

uint64_t Mix(uint64_t x) {
  // splitmix64 finaliser: spreads nearby clock readings over the whole range.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

void SetRandomSeed(uint64_t seed) {
  baseSeed = seed;
  reseedCount = 0;
  generator.seed(Mix(baseSeed));
}

void Randomize() {
  ++reseedCount;
  generator.seed(Mix(baseSeed ^ Mix(GetTickCount() ^ Mix(reseedCount))));
}

float Rnd() {
  // 24 random bits give every single-precision fraction in [0, 1) exactly.
  return static_cast<float>(generator() >> 40) * (1.0f / 16777216.0f);
}
