// Replays forged from genuine ones with the game's own encoder, as a cheater
// would make them, each refused for what it is: a start already in play, a
// score set at the start, a stretched or squeezed clock, a name never
// typed, a mission pack that is not there, cheats, another version or
// rules, a date that cannot be, a second game glued on, any byte changed.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "forces/tanks.h"
#include "input/keyboard.h"
#include "platform/system.h"
#include "program/main_loop.h"
#include "replays/identity.h"
#include "replays/replay_file.h"
#include "replays/start_state.h"
#include "screens/frontend.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"
#include "test_support.h"

namespace {

ReplayRec Golden(const std::string& name) {
  ReplayRec replay;
  std::string reason;
  std::string bytes = ReadFile(std::string(SKYRATTLER_SOURCE_DIR) + "/tests/fixtures/replays/" + name + ".skyreplay");
  EXPECT_TRUE(DecodeReplay(bytes, replay, reason)) << name << ": " << reason;
  return replay;
}

using Edit = std::function<void(ReplayRec&)>;

std::string Forged(const ReplayRec& genuine, const Edit& edit) {
  ReplayRec r = genuine;
  edit(r);
  return EncodeReplay(r);
}

// A start state of the forger's choosing: the game put where the genuine
// file starts, changed as the forger likes, and kept as the recorder keeps it.
Edit StartWith(const std::function<void()>& change) {
  return [change](ReplayRec& r) {
    StartKind kind;
    std::string reason;
    PutInTheStart(r, kind, reason);
    change();
    KeptValues kept = KeepStartState();
    r.StartBytes = kept.Bytes;
    r.StartTexts = kept.Texts;
  };
}

// The clock read k times as fast from the game's first reading on.
Edit ClockTimes(double k) {
  return [k](ReplayRec& r) {
    uint32_t first = r.Clock.front();
    for (uint32_t& t : r.Clock) t = first + uint32_t((t - first) * k);
  };
}

// The first pass's key changes without Enter: no game is set up.
void WithoutTheStartingKey(ReplayRec& r) {
  uint8_t changes = r.Passes[0].Changes;
  for (uint8_t i = 0; i < changes; ++i)
    if (r.KeyChanges[i] == DIK_RETURN) {
      r.KeyChanges.erase(r.KeyChanges.begin() + i);
      --r.Passes[0].Changes;
      return;
    }
}

// The next game's passes glued after the game's end.
Edit GluedTo(const ReplayRec& next) {
  return [next](ReplayRec& r) {
    r.Passes.insert(r.Passes.end(), next.Passes.begin() + 1, next.Passes.end());
    r.Clock.insert(r.Clock.end(), next.Clock.begin(), next.Clock.end());
    size_t firstChanges = next.Passes[0].Changes;
    r.KeyChanges.insert(r.KeyChanges.end(), next.KeyChanges.begin() + long(firstChanges), next.KeyChanges.end());
    r.Figures = next.Figures;
  };
}

struct ForgeryRec {
  const char* What;
  std::string Bytes;
  const char* Reason;
};

class ForgedReplays : public ::testing::Test {
 protected:
  void SetUp() override { AppFolder = MakeTempFolder("forged"); }
};

}  // namespace

TEST_F(ForgedReplays, EachIsRefusedForWhatItIs) {
  ReplayRec modern = Golden("modern_session_next"), named = Golden("modern_window");
  ReplayRec classic = Golden("classic_session"), classicAgain = Golden("classic_y"), next = Golden("classic_y_next");
  const ForgeryRec cases[] = {
      {"a modern game already in play, its score at the top",
       Forged(modern, [](ReplayRec& r) {
         StartWith([] {
           Screen = ScreenModern;
           Score = INT32_MAX;
           ChopperFlying = true;
         })(r);
         r.Figures.Score = INT32_MAX;
         r.PlayerName = "FORGED";
       }),
       "starts in the middle of a modern game (score 2147483647)"},
      {"an Insane game already in play at 31337",
       Forged(modern, [](ReplayRec& r) {
         r.Difficulty = 3;
         StartWith([] {
           Difficulty = 3;
           Screen = ScreenModern;
           Score = 31337;
         })(r);
       }),
       "starts in the middle of a modern game (score 31337)"},
      {"a classic game already in play at 999999",
       Forged(classic, StartWith([] {
                ClassicScreen = ClassicGameScreen;
                ClassicOver = false;
                ClassicScore = 999999;
              })),
       "starts in the middle of a classic game (score 999999)"},
      {"a start on the options page", Forged(modern, StartWith([] { MenuCursor = 2; })),
       "does not start where a game begins"},
      {"a classic game that says it is modern", Forged(classic, [](ReplayRec& r) { r.Mode = ReplayMode::Modern; }),
       "not that of the game it starts"},
      {"no game begun in the first pass", Forged(modern, WithoutTheStartingKey), "does not start a game"},
      {"a start state no game leaves behind", Forged(modern, StartWith([] { BombCooldown = -5; })),
       "holds what no game leaves behind (BombCooldown)"},
      {"the start's clocks after the game's", Forged(modern, StartWith([] { LastClockTick = ClockTick + 1; })),
       "clocks do not come before the game's"},
      {"the clock stretched two and a half times", Forged(named, ClockTimes(2.5)), "runs ahead of a real display"},
      {"the clock stretched ten times", Forged(modern, ClockTimes(10)), "runs ahead of a real display"},
      {"the clock stretched a thousand times", Forged(modern, ClockTimes(1000)), "runs ahead of a real display"},
      {"the clock squeezed to half", Forged(named, ClockTimes(0.5)), "lags behind a real display"},
      {"the clock run backwards", Forged(modern, [](ReplayRec& r) { r.Clock[r.Clock.size() / 2] -= 500; }),
       "the clock runs backwards"},
      {"a name never typed", Forged(modern, [](ReplayRec& r) { r.PlayerName = "HACKER"; }), "never typed"},
      {"another name than the one typed", Forged(named, [](ReplayRec& r) { r.PlayerName = "HACKER"; }),
       "never typed"},
      {"a mission pack that is not there",
       Forged(modern, [](ReplayRec& r) {
         r.PackName = "<b>No such pack</b>";
         r.PackHash = 12345;
       }),
       "not one this verifier has"},
      {"invulnerable", Forged(modern, [](ReplayRec& r) { r.Cheats |= ReplayCheatInvulnerable; }), "cheats used"},
      {"upgrade crates only", Forged(modern, [](ReplayRec& r) { r.Cheats |= ReplayCheatUpgradeCratesOnly; }),
       "cheats used"},
      {"the classic score key unlocked", Forged(classic, [](ReplayRec& r) { r.Cheats |= ReplayCheatsUnlocked; }),
       "cheats used"},
      {"lighter gravity", Forged(modern, [](ReplayRec& r) { r.Gravity = 0.25; }), "cheats used"},
      {"the cheat set in the start state only", Forged(modern, StartWith([] { CheatInvulnerable = true; })),
       "the options differ from the game's start"},
      {"the score raised in the file", Forged(modern, [](ReplayRec& r) { r.Figures.Score += 50; }),
       "the figures in the file differ"},
      {"dated in the future", Forged(modern, [](ReplayRec& r) { r.Date = CalendarSeconds() + 10 * 86400; }),
       "would end after now"},
      {"dated before the game kept replays", Forged(modern, [](ReplayRec& r) { r.Date = 1700000000; }),
       "dated before the game kept replays"},
      {"from no released version", Forged(modern, [](ReplayRec& r) { r.GameVersion = "9.9"; }),
       "no released version"},
      {"other rules", Forged(modern, [](ReplayRec& r) { r.Rules ^= 1; }), "another rules identity"},
      {"the next game glued on after the play-again", Forged(classicAgain, GluedTo(next)),
       "goes on after the game's end"},
      {"a game that did not end", Forged(modern, [](ReplayRec& r) { r.Figures.Ended = false; }),
       "the game did not end"},
  };
  for (const ForgeryRec& c : cases) {
    ReplayVerdictRec v = VerifyReplay(c.Bytes);
    EXPECT_FALSE(v.Valid) << c.What;
    EXPECT_NE(v.Reason.find(c.Reason), std::string::npos) << c.What << ": " << v.Reason;
  }
}

// A cheater gains nothing by what the verifier does not take from the file:
// a slot's leftovers (a tank's hit box) and the menus' looks are put in
// fresh or held to their range, and the same game re-dated is one game.
TEST_F(ForgedReplays, WhatTheVerifierDoesNotTakeChangesNothing) {
  ReplayRec modern = Golden("modern_session_next");
  ReplayVerdictRec genuine = VerifyReplay(EncodeReplay(modern));
  ASSERT_TRUE(genuine.Valid) << genuine.Reason;
  const Edit harmless[] = {
      StartWith([] {
        for (TankRec& t : Tanks) t.Width = 2000;
      }),
      StartWith([] { CloudDrift = 123; }),
      [](ReplayRec& r) { r.Date -= 86400; },
  };
  for (const Edit& edit : harmless) {
    ReplayVerdictRec v = VerifyReplay(Forged(modern, edit));
    EXPECT_TRUE(v.Valid) << v.Reason;
    EXPECT_EQ(v.Outcome.Figures.Score, genuine.Outcome.Figures.Score);
    EXPECT_EQ(GameIdentity(v.Replay), GameIdentity(genuine.Replay));
  }
}

// Every byte of a file is covered: a change anywhere, even in the last bits
// the range coder leaves over, is refused.
TEST_F(ForgedReplays, NoByteCanBeChangedAnywhere) {
  std::string genuine = EncodeReplay(Golden("classic_y_next"));
  ASSERT_TRUE(VerifyReplay(genuine).Valid);
  for (size_t at = 0; at < genuine.size(); ++at) {
    for (uint8_t mask : {uint8_t(0x01), uint8_t(0x80)}) {
      std::string changed = genuine;
      changed[at] = char(uint8_t(changed[at]) ^ mask);
      ReplayVerdictRec v = VerifyReplay(changed);
      EXPECT_FALSE(v.Valid) << "byte " << at << " ^ " << int(mask);
    }
  }
}
