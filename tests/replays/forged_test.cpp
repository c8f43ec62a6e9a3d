// Replays forged from genuine ones with the game's own encoder, as a cheater
// would make them (forgeries.h), each refused for what it is; what the
// verifier does not take from a file changes nothing; no byte of a file can
// be changed anywhere.
#include <gtest/gtest.h>

#include <string>

#include "forces/tanks.h"
#include "forgeries.h"
#include "platform/system.h"
#include "program/main_loop.h"
#include "replays/identity.h"
#include "test_support.h"
#include "world/level.h"

namespace {

class ForgedReplays : public ::testing::Test {
 protected:
  void SetUp() override { AppFolder = MakeTempFolder("forged"); }
};

}  // namespace

TEST_F(ForgedReplays, EachIsRefusedForWhatItIs) {
  for (const ForgeryRec& c : Forgeries()) {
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
