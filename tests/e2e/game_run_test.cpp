// Whole headless games: from the main menu into an arcade game, bombing,
// quitting with Esc, typing a name, and the name reaching "hiscore.dat".
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_support.h"
#include "world/medals.h"

namespace {

// The first value written under a key of the state dump (keys of the shell
// come before the per-slot records).
double DumpedNumber(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return -99999;
  return std::stod(json.substr(at + key.size() + 3));
}

int32_t FileValue(const std::string& file, int record, int length) {
  uint32_t v = 0;
  for (int i = 0; i < length; i++) v |= uint32_t(uint8_t(file[(record - 1) * 128 + i])) << (8 * i);
  return length == 2 ? int16_t(v) : int32_t(v);
}

std::string Play(const std::string& folder, const std::string& keys, int frames) {
  WriteFile(folder + "keys.txt", keys);
  GameRun run = RunGame(folder, {"--virtual-clock", "16", "--seed", "1", "--keys", folder + "keys.txt", "--frames",
                                 std::to_string(frames), "--dump-state", folder + "state.json"});
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  return ReadFile(folder + "state.json");
}

}  // namespace

TEST(GameRun, ModernModeFromTheMainMenuStartsAnArcadeGame) {
  std::string folder = MakeTempFolder("forces_run_menu");
  ASSERT_TRUE(CopyGameArchives(folder));
  std::string state = Play(folder, "5 RETURN down\n6 RETURN up\n", 30);
  EXPECT_EQ(DumpedNumber(state, "Screen"), 2);
  EXPECT_EQ(DumpedNumber(state, "GameStyle"), 0);
  EXPECT_EQ(DumpedNumber(state, "Ammo"), 100);
  EXPECT_EQ(DumpedNumber(state, "Fuel"), 50);
  EXPECT_NE(state.find("\"ChopperFlying\":false"), std::string::npos) << "still in the take-off";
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
  std::string state = Play(folder, keys, 1720);
  double score = DumpedNumber(state, "Score");
  ASSERT_GT(score, 100) << "the bombing must beat the last default row of Simple";
  EXPECT_EQ(DumpedNumber(state, "Screen"), 0) << "Space at full fade returns to the menu";
  EXPECT_NE(state.find("\"GameOver\":true"), std::string::npos);
  EXPECT_EQ(DumpedNumber(state, "FadeAlpha"), 1);
  EXPECT_GT(DumpedNumber(state, "SoldiersKilled"), 0);
  int rank = int(DumpedNumber(state, "NewScoreRank"));
  ASSERT_GE(rank, 0);
  ASSERT_LE(rank, 4);
  int16_t medal = MedalFor(int16_t(DumpedNumber(state, "BombsOnTarget")), int16_t(DumpedNumber(state, "BombsDropped")));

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
