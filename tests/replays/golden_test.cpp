// The golden replays: games played by the builds of 1.0 (the desktop's
// virtual and real clock, a window with keys from outside, the page, Wine;
// classic games answered N and Y; real games stalled, moved and loaded),
// kept as 1.0 wrote them. They must verify
// for ever, with the same figures and the same game identity: a replay is a
// promise to its player and to the board. Their heads pin the file format:
// a writer and reader that agreed on another order of fields would read
// these files otherwise.
#include <gtest/gtest.h>

#include <string>

#include "platform/system.h"
#include "program/main_loop.h"
#include "replays/identity.h"
#include "replays/replay_file.h"
#include "replays/start_state.h"
#include "test_support.h"

namespace {

struct GoldenRec {
  const char* Name;
  const char* Game;
  int32_t Score, Passes, SoldiersKilled, TanksKilled, CratesCaught, BombsDropped, BombsOnTarget, SoldiersMissed, Medal;
  const char* Player;
};

const GoldenRec kGolden[] = {
    {"classic_n", "05ab8215bdcf35622c47822c642df06752f1299a8e2e0ec5cedbce93f29c2fbb", 50, 861, 1, 0, 0, 0, 0, 1, 0, ""},
    {"classic_session", "b652f185486485eb8b342d244b6caae3c2d581f8cb78b8fb698eb75b015347fe", 1050, 4811, 21, 0, 0, 0, 0,
     10, 0, ""},
    {"classic_session_next", "b796e813ccbd3869ee76b2e312a5a10905031f2cc3ffc0095c9066e4bb590ae2", 0, 361, 0, 0, 0, 0, 0,
     0, 0, ""},
    {"classic_y", "5f1bdf9928c98fdeb1784a95676fdc0308b78f4d7f2d8ea2a1603780c3e51185", 50, 861, 1, 0, 0, 0, 0, 1, 0, ""},
    {"classic_y_next", "22a4d4a09a18ad5cd8ae57c5f316fb52ea71e80df1e568b2ef299fa556d1bee3", 50, 401, 1, 0, 0, 0, 0, 0, 0,
     ""},
    {"modern_page", "9a5d340b3bc0d7799c25828467acaf5de19baefa188a9b718ea53f552cb8017c", 0, 540, 0, 0, 0, 30, 0, 0, 0,
     "zed"},
    {"modern_session", "9622e9e4793064b235e0db5dac18832e3258eb8540c2f3468e758d69af5224ac", 25, 3117, 1, 0, 0, 70, 1, 3,
     0, ""},
    {"modern_session_next", "e1fa15bd99b68a9c4956f98f09b4b1bbebe5dd4e2fba6d350c6b34eac75c1883", 175, 2684, 4, 0, 0, 120,
     7, 1, 0, ""},
    {"modern_window", "f19d5cacb61023b42b4240a947b338c49936493cce13730a58d098050cafc13d", 0, 1027, 0, 0, 0, 38, 0, 0, 0,
     "zed"},
    // Real games of 1.0 on the real clock at the edges of a display's frames:
    // a window stalled for up to half a second at a time, a window moved and
    // shown again on a loaded machine (the pacer starting afresh), the page
    // with its renderer stopped for tens of milliseconds, Windows' window
    // moved and resized under Wine.
    {"stalls_window", "eca863893746a25c4fdd1b22268af5f3b84fd34c81842b4a2e74b2479dba145a", 75, 2791, 2, 0, 0, 178, 3, 0,
     0, ""},
    {"moved_window_loaded", "062fcd2ffcafb7dee3fdd18c8ab5c010babb0253cc379b3a740e692d0a0e23c6", 125, 3879, 3, 0, 0, 200,
     5, 0, 0, ""},
    {"stalls_page", "2763da2d7e737cc95227a8f173ed504b06f3cd61d8db0fd570fdf4fdda3d3d9a", 25, 2643, 1, 0, 0, 144, 1, 1, 0,
     ""},
    {"moved_window_wine", "79e85dbcc3713c341ea7421dfdff774ba1507a442bace7a710dd480c57239b1e", 125, 3579, 3, 0, 0, 196, 5,
     0, 0, ""},
    // The modern session's first game again, played under Wine: another
    // date, the same game.
    {"modern_wine", "9622e9e4793064b235e0db5dac18832e3258eb8540c2f3468e758d69af5224ac", 25, 3117, 1, 0, 0, 70, 1, 3, 0,
     ""},
};

std::string GoldenBytes(const std::string& name) {
  return ReadFile(std::string(SKYRATTLER_SOURCE_DIR) + "/tests/fixtures/replays/" + name + ".skyreplay");
}

// A verifier's folder of its own, with no mission packs.
void VerifyHere() {
  AppFolder = MakeTempFolder("golden");
}

}  // namespace

TEST(GoldenReplays, EveryReleasedGameStillVerifiesWithItsFigures) {
  VerifyHere();
  for (const GoldenRec& g : kGolden) {
    ReplayVerdictRec v = VerifyReplay(GoldenBytes(g.Name));
    EXPECT_TRUE(v.Valid) << g.Name << ": " << v.Reason;
    const ReplayFiguresRec& f = v.Outcome.Figures;
    EXPECT_EQ(GameIdentity(v.Replay), g.Game) << g.Name;
    EXPECT_EQ(v.Outcome.Passes, g.Passes) << g.Name;
    int32_t got[] = {f.Score, f.SoldiersKilled, f.TanksKilled, f.CratesCaught, f.BombsDropped, f.BombsOnTarget,
                     f.SoldiersMissed, f.Medal};
    int32_t want[] = {g.Score, g.SoldiersKilled, g.TanksKilled, g.CratesCaught, g.BombsDropped, g.BombsOnTarget,
                      g.SoldiersMissed, g.Medal};
    for (size_t i = 0; i < std::size(got); ++i) EXPECT_EQ(got[i], want[i]) << g.Name << ", figure " << i;
    EXPECT_EQ(v.Replay.PlayerName, g.Player) << g.Name;
  }
}

// Each head field where 1.0 put it: a change of order that the writer and
// the reader made together would pass every other test and still break
// every file kept before it.
TEST(GoldenReplays, TheirHeadsReadAs1_0WroteThem) {
  ReplayRec page, again;
  std::string reason;
  ASSERT_TRUE(DecodeReplay(GoldenBytes("modern_page"), page, reason)) << reason;
  EXPECT_EQ(page.GameVersion, "1.0");
  EXPECT_EQ(page.Rules, 0x4DC7500816C1EAE7ull);
  EXPECT_EQ(page.Mode, ReplayMode::Modern);
  EXPECT_EQ(page.Difficulty, 1);
  EXPECT_EQ(page.Gravity, 0.5);
  EXPECT_EQ(page.PlayerName, "zed");
  EXPECT_EQ(page.Date, 1799121292);
  EXPECT_EQ(page.Seed, 0x5EED5EEDu);
  EXPECT_EQ(page.Reseeds, 0u);
  EXPECT_EQ(page.FirstPass, 38);
  EXPECT_EQ(page.Passes.size(), 540u);
  EXPECT_EQ(page.Clock.size(), 2159u);
  EXPECT_EQ(page.KeyChanges.size(), 27u);
  EXPECT_EQ(page.Figures.BombsDropped, 30);
  ASSERT_TRUE(DecodeReplay(GoldenBytes("classic_y_next"), again, reason)) << reason;
  EXPECT_EQ(again.Rules, 0x3323494AB5DE7081ull);
  EXPECT_EQ(again.Mode, ReplayMode::Classic);
  EXPECT_EQ(again.Seed, 3u);
  EXPECT_EQ(again.Reseeds, 6u);
  EXPECT_EQ(again.FirstPass, 900);
  EXPECT_EQ(again.Date, 1799121249);
  EXPECT_EQ(again.Figures.Score, 50);
  // The start state in the frozen list's layout, as 1.0 kept it.
  EXPECT_EQ(StartLayoutHash(), 0x4EC96504B3CF3356ull);
  EXPECT_EQ(again.StartBytes.size(), KeepStartState().Bytes.size());
  EXPECT_EQ(again.StartTexts.size(), KeepStartState().Texts.size());
  // And this build writes them back byte for byte.
  EXPECT_EQ(EncodeReplay(page), GoldenBytes("modern_page"));
}
