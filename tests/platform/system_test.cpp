// The system services: wildcard listing of the game's folders and the
// virtual clock that every pass advances.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system.h"
#include "test_support.h"

// Checks the folder listing and wildcard matching against small fixed cases, then the clock that
// moves only when told to. The directory dir.bmp fits the pattern but stays out of the listing,
// and the sort puts A.BMP before b.bmp.
TEST(Files, ListingMatchesWildcardsWithoutCaseAndSorted) {
  std::string folder = MakeTempFolder("platform-list");
  for (const char* name : {"b.bmp", "A.BMP", "c.bmp.txt", "pack.srm", "x.wav"}) WriteFile(folder + name, "x");
  std::filesystem::create_directory(folder + "dir.bmp");
  EXPECT_EQ(ListFiles(folder, "*.bmp"), (std::vector<std::string>{"A.BMP", "b.bmp"}));
  EXPECT_EQ(ListFiles(folder, "*.srm"), (std::vector<std::string>{"pack.srm"}));
  EXPECT_TRUE(ListFiles(folder, "*.ico").empty());
  EXPECT_TRUE(MatchesWildcard("logo.mp3", "*.mp3"));
  EXPECT_TRUE(MatchesWildcard("a.b.c", "a*c"));
  EXPECT_TRUE(MatchesWildcard("ab", "a?"));
  EXPECT_FALSE(MatchesWildcard("a.mp3x", "*.mp3"));
  EXPECT_FALSE(MatchesWildcard("", "?"));
}

TEST(Clock, VirtualClockAdvancesPerFrameAndPause) {
  ConfigureSystem(MakeTempFolder("platform-clock"), 16, true);
  EXPECT_EQ(GetTickCount(), 0u);
  AdvanceVirtualClock();
  AdvanceVirtualClock();
  Sleep(1000);
  // Two advances of 16 ms give 32, and the pause adds its 1000 to the same count.
  EXPECT_EQ(GetTickCount(), 1032u);
  ConfigureSystem("", 0, false);
}
