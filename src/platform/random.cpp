// A seeded 64-bit generator; reseeding mixes the fixed seed with the clock.
#include "platform/random.h"

#include "platform/system.h"

#include <random>

namespace {

// Without a seed of its own the game starts from this one, like any run
// before its first reseed; the variety between games comes from the tick
// count that every reseed mixes in, so a run on the virtual clock repeats.
constexpr uint64_t kDefaultSeed = 0x5EED5EEDull;
uint64_t baseSeed = kDefaultSeed;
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

RandomSourceRec RandomSourceState() { return {baseSeed, reseedCount}; }

void RestoreRandomSource(const RandomSourceRec& state) {
  baseSeed = state.Seed;
  reseedCount = state.Reseeds;
  generator.seed(Mix(baseSeed));
}
