// A recorded session replays to the same state and picture.
#include <gtest/gtest.h>

#include "test_support.h"

TEST(Record, ARecordedSessionReplaysExactly) {
  std::string work = MakeTempFolder("record-work");
  const char* played =
      "2 RETURN down\n4 RETURN up\n120 UP down\n200 UP up\n210 RIGHT down\n230 SPACE down\n"
      "260 SPACE up\n270 RIGHT up\n280 P down\n281 P up\n";
  std::string dumps[2], shots[2];
  for (int i = 0; i < 2; ++i) {
    std::string folder = MakeTempFolder("record-run-" + std::to_string(i));
    ASSERT_TRUE(CopyGameArchives(folder));
    // The first run plays the keys and records them, the second replays the recording.
    ScriptOptions options{.Seed = 9, .Shots = {"295:shot.png"}};
    if (i == 0) options.Extra = {"--record", work + "recorded.keys"};
    GameRun run = RunScript(folder, i == 0 ? played : ReadFile(work + "recorded.keys"), 300, options);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    dumps[i] = ReadFile(folder + "state.json");
    shots[i] = ReadFile(folder + "shot.png");
  }
  std::string recorded = ReadFile(work + "recorded.keys");
  EXPECT_NE(recorded.find("230 0x39 down"), std::string::npos) << recorded;
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
  EXPECT_TRUE(!shots[0].empty() && shots[0] == shots[1]);
}
