// A seeded 64-bit generator; reseeding mixes the fixed seed with the clock.
#include "platform/random.h"

#include "platform/system.h"

#include <chrono>
#include <random>

namespace {

uint64_t baseSeed = static_cast<uint64_t>(
    std::chrono::steady_clock::now().time_since_epoch().count());
std::mt19937_64 generator(baseSeed);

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
  generator.seed(Mix(baseSeed));
}

void Randomize() { generator.seed(Mix(baseSeed ^ Mix(GetTickCount()))); }

float Rnd() {
  // 24 random bits give every single-precision fraction in [0, 1) exactly.
  return static_cast<float>(generator() >> 40) * (1.0f / 16777216.0f);
}
