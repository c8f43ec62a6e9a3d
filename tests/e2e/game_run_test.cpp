// Whole headless games: from the main menu into an arcade game, bombing,
// quitting with Esc, typing a name, and the name reaching "hiscore.dat".
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_support.h"
#include "world/medals.h"

namespace {

int32_t FileValue(const std::string& file, int record, int length) {
  uint32_t v = 0;
  for (int i = 0; i < length; i++) v |= uint32_t(uint8_t(file[(record - 1) * 128 + i])) << (8 * i);
  return length == 2 ? int16_t(v) : int32_t(v);
}

DumpValue Play(const std::string& folder, const std::string& keys, int frames) {
  GameRun run = RunScript(folder, keys, frames);
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  return run.Dump;
}

}  // namespace

TEST(GameRun, ModernModeFromTheMainMenuStartsAnArcadeGame) {
  std::string folder = MakeTempFolder("forces_run_menu");
  ASSERT_TRUE(CopyGameArchives(folder));
  DumpValue state = Play(folder, "5 RETURN down\n6 RETURN up\n", 30);
  EXPECT_EQ(state["Screen"].Value, 2);
  EXPECT_EQ(state["GameStyle"].Value, 0);
  EXPECT_EQ(state["Ammo"].Value, 100);
  EXPECT_EQ(state["Fuel"].Value, 50);
  EXPECT_FALSE(state["ChopperFlying"].Flag) << "still in the take-off";
}

TEST(GameRun, BombingThenEscAndANameEndUpInTheHighScoreFile) {
  std::string folder = MakeTempFolder("forces_run_game");
  ASSERT_TRUE(CopyGameArchives(folder));
  // Fly left towards the soldiers, hover and bomb, quit with Esc, type
  // "Ace" and Enter on the results, then Space back to the menu.
  const char* keys =
      "5 RETURN down\n6 RETURN up\n200 LEFT down\n285 LEFT up\n300 SPACE down\n1490 SPACE up\n"
      "1500 ESCAPE down\n1501 ESCAPE up\n1510 LSHIFT down\n1511 A down\n1513 A up\n1514 LSHIFT up\n"
      "1516 C down\n1518 C up\n1520 E down\n1522 E up\n1525 RETURN down\n1527 RETURN up\n"
      "1700 SPACE down\n1702 SPACE up\n";
  DumpValue state = Play(folder, keys, 1720);
  double score = state["Score"].Value;
  ASSERT_GT(score, 100) << "the bombing must beat the last default row of Simple";
  EXPECT_EQ(state["Screen"].Value, 0) << "Space at full fade returns to the menu";
  EXPECT_TRUE(state["GameOver"].Flag);
  EXPECT_EQ(state["FadeAlpha"].Value, 1);
  EXPECT_GT(state["SoldiersKilled"].Value, 0);
  int rank = int(state["NewScoreRank"].Value);
  ASSERT_GE(rank, 0);
  ASSERT_LE(rank, 4);
  int16_t medal = MedalFor(int16_t(state["BombsOnTarget"].Value), int16_t(state["BombsDropped"].Value));

  std::string file = ReadFile(folder + "hiscore.dat");
  ASSERT_EQ(file.size(), 6144u);
  // Simple is difficulty 1: score, name and medal records of the row.
  EXPECT_EQ(FileValue(file, 1 + 6 * rank, 4), int32_t(score));
  EXPECT_EQ(file.substr((4 + 6 * rank - 1) * 128, 12), "Ace         ");
  EXPECT_EQ(FileValue(file, 34 + rank, 2), medal);
  // The best default row of Simple stays on top, the other difficulties untouched.
  EXPECT_EQ(FileValue(file, 1, 4), 750);
  EXPECT_EQ(FileValue(file, 2, 4), 900);
  EXPECT_EQ(file.substr(4 * 128, 12), "Marlo       ");
  EXPECT_EQ(FileValue(file, 1 + 6 * 4 + 1, 4), 50);
}
