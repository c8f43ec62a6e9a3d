// The seeded random source: runs repeat, values stay in range, and reseeds
// at one clock reading still draw independently.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/random.h"
#include "platform/system.h"
#include "test_support.h"

TEST(Random, SeededRunsRepeatAndStayInRange) {
  ConfigureSystem(MakeTempFolder("platform-random"), 16, true);
  std::vector<float> first, second;
  for (std::vector<float>* run : {&first, &second}) {
    SetRandomSeed(99);
    Randomize();
    for (int i = 0; i < 1000; ++i) run->push_back(Rnd());
  }
  EXPECT_EQ(first, second);
  for (float r : first) {
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 1.0f);
  }
  // Reseeding at another clock reading gives another sequence.
  AdvanceVirtualClock();
  SetRandomSeed(99);
  Randomize();
  EXPECT_NE(Rnd(), first[0]);
  ConfigureSystem("", 0, false);
}

TEST(Random, ReseedsInOneMillisecondStillDrawIndependently) {
  // A new game reseeds before the theme, the adjective and the noun, all at
  // the same clock reading: every theme must still meet every word.
  ConfigureSystem(MakeTempFolder("platform-reseed"), 16, true);
  std::set<int> names;
  for (uint64_t seed = 1; seed <= 600; ++seed) {
    SetRandomSeed(seed);
    Randomize();
    int theme = static_cast<int>(Rnd() * 2);
    Randomize();
    int adjective = static_cast<int>(Rnd() * 4);
    Randomize();
    int noun = static_cast<int>(Rnd() * 5);
    names.insert(theme * 100 + adjective * 10 + noun);
  }
  EXPECT_EQ(names.size(), 40u);
  ConfigureSystem("", 0, false);
}
