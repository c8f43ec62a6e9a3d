// The replay file on its own: every shape of pass a game can make comes back
// as it went in, a game on the real clock stays small, and a file cut short,
// lengthened or from an earlier format is refused with its reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "replays/passes.h"
#include "replays/replay_file.h"

namespace {

// A game's passes as a generator makes them: `readings` clock readings a
// pass, the first at `clock(pass)` and the last now and then a millisecond
// later, and the keys `keys(pass)` changing.
ReplayRec MadeGame(int passes, int readings, const std::function<int64_t(int)>& clock,
                   const std::function<std::vector<uint8_t>(int)>& keys) {
  ReplayRec r;
  r.GameVersion = "1.0";
  r.Rules = 0x1234567890ABCDEFull;
  r.PlayerName = "zed";
  r.StartBytes = {0, 1, 2, 255, 17};
  r.StartTexts = {"", "Harvest Patrol"};
  r.KeysDownBefore = {0x39};
  r.Figures = {true, 1250, 12, 3, 4, 80, 20, 2, 1};
  for (int p = 0; p < passes; ++p) {
    std::vector<uint8_t> changed = keys(p);
    r.Passes.push_back({uint8_t(readings), uint8_t(changed.size())});
    for (int i = 0; i < readings; ++i) r.Clock.push_back(uint32_t(clock(p) + (i == readings - 1 && p % 97 == 0)));
    r.KeyChanges.insert(r.KeyChanges.end(), changed.begin(), changed.end());
  }
  return r;
}

// A display's sixty a second as a millisecond clock reads it (steps of 17,
// 17, 16), one reading in ten a millisecond early or late.
int64_t JitteredBeat(int pass) {
  uint32_t noise = uint32_t(pass) * 2654435761u;
  noise ^= noise >> 15;
  return 7005 + (int64_t(pass) * 1000 + 30) / 60 + (noise % 20 == 0) - (noise % 20 == 1);
}

std::function<int64_t(int)> Steps(const std::function<int64_t(int)>& step) {
  return [step](int pass) {
    int64_t clock = 7005;
    for (int p = 1; p <= pass; ++p) clock += step(p);
    return clock;
  };
}

// A key pressed and let go a pass in 60, each time another of four.
std::vector<uint8_t> SomeKeys(int pass) {
  static const uint8_t kKeys[] = {0xC8, 0xCD, 0x39, 0xCB};
  if (pass % 30 != 3) return {};
  return {kKeys[(pass / 60) % 4]};
}

std::vector<uint8_t> NoKeys(int) { return {}; }

void ExpectSame(const ReplayRec& a, const ReplayRec& b) {
  EXPECT_EQ(a.GameVersion, b.GameVersion);
  EXPECT_EQ(a.Rules, b.Rules);
  EXPECT_EQ(a.PlayerName, b.PlayerName);
  EXPECT_EQ(a.StartBytes, b.StartBytes);
  EXPECT_EQ(a.StartTexts, b.StartTexts);
  EXPECT_EQ(a.KeysDownBefore, b.KeysDownBefore);
  EXPECT_EQ(a.Figures.Score, b.Figures.Score);
  ASSERT_EQ(a.Passes.size(), b.Passes.size());
  for (size_t p = 0; p < a.Passes.size(); ++p) {
    EXPECT_EQ(a.Passes[p].Readings, b.Passes[p].Readings) << "pass " << p;
    EXPECT_EQ(a.Passes[p].Changes, b.Passes[p].Changes) << "pass " << p;
  }
  EXPECT_EQ(a.Clock, b.Clock);
  EXPECT_EQ(a.KeyChanges, b.KeyChanges);
}

TEST(ReplayFile, EveryShapeOfPassComesBackAsItWent) {
  struct Case {
    const char* What;
    ReplayRec Game;
  } cases[] = {
      {"the real clock's beat", MadeGame(3000, 4, JitteredBeat, SomeKeys)},
      {"the virtual clock", MadeGame(500, 4, Steps([](int) { return 16; }), SomeKeys)},
      {"stalls, a pause of an hour and a clock going back",
       MadeGame(400, 3, Steps([](int p) -> int64_t { return p == 100 ? 3600000 : p == 200 ? -40 : p % 50 == 0 ? 250 : 17; }),
                NoKeys)},
      {"passes without a reading", MadeGame(300, 0, JitteredBeat, SomeKeys)},
      {"sixty-three readings a pass", MadeGame(100, 63, JitteredBeat, NoKeys)},
      {"every key at once", MadeGame(40, 2, JitteredBeat, [](int p) {
         std::vector<uint8_t> all;
         for (int code = 1; code < 256 && p % 2 == 1; ++code) all.push_back(uint8_t(code));
         return all;
       })},
      {"the clock's far end", MadeGame(50, 4, [](int p) { return int64_t(UINT32_MAX) - (int64_t(50 - p) << 20); }, NoKeys)},
      {"no passes at all", MadeGame(0, 4, JitteredBeat, NoKeys)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ReplayRec back;
    std::string reason;
    ASSERT_TRUE(DecodeReplay(EncodeReplay(c.Game), back, reason)) << reason;
    ExpectSame(c.Game, back);
  }
}

// Ten minutes at sixty passes a second: a few kilobytes, where the clock's
// steps written out one by one took over thirty.
TEST(ReplayFile, TenMinutesOnTheRealClockTakeAFewKilobytes) {
  ReplayRec game = MadeGame(36000, 4, JitteredBeat, SomeKeys);
  std::string bytes = EncodeReplay(game);
  EXPECT_LT(bytes.size(), 8000u);
  ReplayRec back;
  std::string reason;
  ASSERT_TRUE(DecodeReplay(bytes, back, reason)) << reason;
  EXPECT_EQ(back.Clock, game.Clock);
}

TEST(ReplayFile, AFileCutLengthenedOrOfAnEarlierFormatIsRefusedWithItsReason) {
  std::string good = EncodeReplay(MadeGame(600, 4, JitteredBeat, SomeKeys));
  std::string earlier = good;
  earlier[8] = 1;
  struct Case {
    const char* What;
    std::string Bytes;
    const char* Reason;
  } cases[] = {
      {"a byte more", good + "x", "damaged file: bytes after the last pass"},
      {"the last byte gone", good.substr(0, good.size() - 1), "truncated file"},
      {"the first format", earlier, "made by an earlier version of the game (format 1)"},
  };
  for (const Case& c : cases) {
    ReplayRec back;
    std::string reason;
    EXPECT_FALSE(DecodeReplay(c.Bytes, back, reason)) << c.What;
    EXPECT_EQ(reason, c.Reason) << c.What;
  }
  // Cut anywhere, a file is refused, never read as a shorter game.
  for (size_t size = 0; size < good.size(); ++size) {
    ReplayRec back;
    std::string reason;
    ASSERT_FALSE(DecodeReplay(good.substr(0, size), back, reason)) << size;
    ASSERT_FALSE(reason.empty()) << size;
  }
}

// A file that asks for more clock readings than a game makes is refused
// before the reader holds them: a few kilobytes never become a gigabyte.
TEST(ReplayFile, AGameLongerThanAFileHoldsIsNeitherWrittenNorRead) {
  ReplayRec game = MadeGame(10, 4, JitteredBeat, NoKeys);
  EXPECT_TRUE(ReplayFitsItsFile(game));
  ReplayRec endless = MadeGame(int(kMostReplayReadings / 63) + 1, 63, [](int) { return 7005; }, NoKeys);
  EXPECT_FALSE(ReplayFitsItsFile(endless));
  std::string bytes = EncodeReplay(endless);
  EXPECT_LT(bytes.size(), 64u * 1024);
  ReplayRec back;
  std::string reason;
  EXPECT_FALSE(DecodeReplay(bytes, back, reason));
  EXPECT_EQ(reason, "damaged file: too many clock readings");
  EXPECT_LE(back.Clock.size(), kMostReplayReadings);
}

}  // namespace
