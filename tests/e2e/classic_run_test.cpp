// Whole classic games run headless from the main menu: a loss by ten misses,
// playing again, back to the title and the menu; and a win through the
// score cheat, with the sinking chopper. Checked through the state dump.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// A key script: every tap is down on one pass and up on the next.
struct KeyScript {
  std::ostringstream Lines;
  void Tap(int pass, const std::string& key) {
    Lines << pass << " " << key << " down\n" << pass + 1 << " " << key << " up\n";
  }
  void Hold(int from, int to, const std::string& key) {
    Lines << from << " " << key << " down\n" << to << " " << key << " up\n";
  }
  // Types a word into the console, one letter every other pass; returns the next free pass.
  int Type(int pass, const std::string& word) {
    for (char letter : word) {
      Tap(pass, std::string(1, letter));
      pass += 2;
    }
    return pass;
  }
};

struct ClassicRun {
  std::string Folder;
  GameRun Result;
  const DumpValue& Dump() const { return Result.Dump; }
};

// Shots are "PASS:NAME.png", saved into the run's folder.
ClassicRun RunClassic(const std::string& name, const std::string& script, int frames,
                      const std::vector<std::string>& shots = {}) {
  ClassicRun run;
  run.Folder = MakeTempFolder(name);
  if (!CopyGameArchives(run.Folder)) return run;
  run.Result = RunScript(run.Folder, script, frames, {.Shots = shots});
  return run;
}

// Main menu: Down to "Classic Mode", Enter; a colour preset and a red step on
// the title; F2; Space held for a while; then nothing until ten soldiers got through.
constexpr int kStartPass = 40;
constexpr int kLostBy = 2400;
constexpr int kPlayAgainPass = kLostBy + 10;

std::string LossScript(bool withEnding) {
  KeyScript keys;
  keys.Tap(5, "DOWN");
  keys.Tap(8, "RETURN");
  keys.Tap(20, "5");
  keys.Tap(24, "R");
  keys.Tap(kStartPass, "F2");
  keys.Hold(60, 900, "SPACE");
  if (withEnding) {
    keys.Tap(kPlayAgainPass, "Y");
    // Esc while paused must not end the new game.
    keys.Tap(kPlayAgainPass + 5, "P");
    keys.Tap(kPlayAgainPass + 8, "ESCAPE");
    keys.Tap(kPlayAgainPass + 15, "P");
    keys.Tap(kPlayAgainPass + 20, "ESCAPE");
    keys.Tap(kPlayAgainPass + 30, "N");
    keys.Tap(kPlayAgainPass + 40, "ESCAPE");
  }
  return keys.Lines.str();
}

}  // namespace

TEST(ClassicGame, LossByTenMissesThenPlayAgain) {
  ClassicRun lost = RunClassic("classic_loss", LossScript(false), kLostBy,
                               {"16:title.png", "300:play.png", "2390:lost.png"});
  if (!PathExists(lost.Folder + "graphics.qpk")) GTEST_SKIP() << "game archives not built";
  ASSERT_EQ(lost.Result.ExitCode, 0) << lost.Result.Stderr;
  const DumpValue& dump = lost.Dump();
  EXPECT_EQ(dump["Screen"].Value, 1);
  EXPECT_EQ(dump["ClassicScreen"].Value, 1);
  EXPECT_TRUE(dump["ClassicOver"].Flag);
  EXPECT_EQ(dump["ClassicMissed"].Value, 10);
  double hits = dump["ClassicHits"].Value;
  EXPECT_GT(hits, 0) << "holding Space for 840 frames should hit someone";
  EXPECT_EQ(dump["ClassicScore"].Value, 50 * hits);
  EXPECT_EQ(dump["ClassicBackRed"].Value, 0.25);
  EXPECT_EQ(dump["ClassicBackGreen"].Value, 0.5);
  EXPECT_EQ(dump["ClassicBackBlue"].Value, 0.5);
  for (const char* shot : {"title.png", "play.png", "lost.png"})
    EXPECT_TRUE(PathExists(lost.Folder + shot)) << shot;

  ClassicRun again = RunClassic("classic_again", LossScript(true), kPlayAgainPass + 10);
  ASSERT_EQ(again.Result.ExitCode, 0) << again.Result.Stderr;
  EXPECT_FALSE(again.Dump()["ClassicOver"].Flag);
  EXPECT_EQ(again.Dump()["ClassicMissed"].Value, 0);
  EXPECT_EQ(again.Dump()["ClassicHits"].Value, 0);
  EXPECT_EQ(again.Dump()["ClassicScore"].Value, 0);
  // Keys act after a pass's drawing: five passes of flight from 128 between Y
  // and the pause, then the chopper holds still.
  EXPECT_EQ(again.Dump()["ClassicChopperX"].Value, 138);
  EXPECT_TRUE(again.Dump()["Paused"].Flag);
  EXPECT_EQ(again.Dump()["MessageText"].Chars, "Game Paused");
  EXPECT_EQ(again.Dump()["ClassicLiveSoldiers"].Value, 1);

  ClassicRun menu = RunClassic("classic_menu", LossScript(true), kPlayAgainPass + 50);
  ASSERT_EQ(menu.Result.ExitCode, 0) << menu.Result.Stderr;
  EXPECT_EQ(menu.Dump()["Screen"].Value, 0);
  EXPECT_EQ(menu.Dump()["ClassicScreen"].Value, 0);
  EXPECT_TRUE(menu.Dump()["ClassicOver"].Flag);
  // The chosen colour outlives the games.
  EXPECT_EQ(menu.Dump()["ClassicBackGreen"].Value, 0.5);
}

TEST(ClassicGame, WinThroughTheScoreCheat) {
  KeyScript keys;
  keys.Tap(5, "GRAVE");
  int pass = keys.Type(10, "UNLOCKTRICKS");
  keys.Tap(pass, "RETURN");
  keys.Tap(pass + 4, "GRAVE");
  // The console slides shut before the menu takes Enter again.
  pass += 60;
  keys.Tap(pass, "DOWN");
  keys.Tap(pass + 4, "RETURN");
  keys.Tap(pass + 8, "2");
  keys.Tap(pass + 12, "F2");
  keys.Tap(pass + 16, "K");
  keys.Hold(pass + 20, pass + 1500, "SPACE");
  ClassicRun won = RunClassic("classic_win", keys.Lines.str(), 2000, {"1990:won.png"});
  if (!PathExists(won.Folder + "graphics.qpk")) GTEST_SKIP() << "game archives not built";
  ASSERT_EQ(won.Result.ExitCode, 0) << won.Result.Stderr;
  EXPECT_TRUE(won.Dump()["CheatsUnlocked"].Flag);
  EXPECT_TRUE(won.Dump()["ClassicOver"].Flag);
  EXPECT_EQ(won.Dump()["ClassicScore"].Value, 100000);
  EXPECT_EQ(won.Dump()["ClassicChopperY"].Value, 300);
  EXPECT_TRUE(PathExists(won.Folder + "won.png"));
}
