// Whole games recorded as replays: the replay plays out the same game to
// the last field of the state dump, with and without drawing, and every
// kind of damaged recording is turned away with its reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "program/main_loop.h"
#include "replays/identity.h"
#include "replays/replay_file.h"
#include "replays/verify.h"
#include "test_support.h"

namespace {

// A modern game with a bomb run, a pause and Esc, then the results; and a
// classic game with bombs, a pause, the end by Esc and the play-again
// question left standing.
const char* kModernKeys =
    "10 RETURN down\n12 RETURN up\n100 UP down\n160 UP up\n170 RIGHT down\n200 SPACE down\n400 SPACE up\n"
    "420 RIGHT up\n430 LEFT down\n500 P down\n502 P up\n560 P down\n562 P up\n600 SPACE down\n700 SPACE up\n"
    "800 LEFT up\n900 ESCAPE down\n902 ESCAPE up\n";
// Nothing is pressed after frame 802, so the default limit of 1000 frames in PlayRecordedGame ends
// this run with the question still open. The recording therefore has to be kept without an answer
// to it.
const char* kClassicKeys =
    "10 DOWN down\n12 DOWN up\n20 RETURN down\n22 RETURN up\n40 F2 down\n42 F2 up\n60 SPACE down\n300 SPACE up\n"
    "320 P down\n322 P up\n360 P down\n362 P up\n400 LEFT down\n402 LEFT up\n420 SPACE down\n700 SPACE up\n"
    "800 ESCAPE down\n802 ESCAPE up\n";

// The same modern game, left from the results with Space: the end of the
// recording is the end of the game.
const std::string kModernLeftKeys = std::string(kModernKeys) + "1010 SPACE down\n1012 SPACE up\n";

// Presses, one pass down and two passes up, from pass `at` on.
std::string Presses(int at, std::initializer_list<const char*> keys) {
  std::string script;
  for (const char* key : keys) {
    script += std::to_string(at) + " " + key + " down\n" + std::to_string(at + 2) + " " + key + " up\n";
    at += 6;
  }
  return script;
}

std::string Typed(int at, const std::string& word) {
  std::string script;
  for (char c : word) script += Presses(at, {std::string(1, c).c_str()}), at += 6;
  return script;
}

struct Played {
  std::string Folder;
  std::string Replay;  // path of the kept replay
  // The state dump of the game as it was first played, the reference both kinds of replay are
  // compared with.
  std::string LiveDump;
};

void CopySamplePacks(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(SKYRATTLER_BUILD_DIR) + "/sample-packs"))
    WriteFile(folder + entry.path().filename().string(), ReadFile(entry.path().string()));
}

std::string VerdictOf(const std::string& folder, const std::string& replay) {
  return RunGame(folder, {"--verify", replay}).Stdout;
}

Played PlayRecordedGame(const std::string& name, const char* keys, const char* frames = "1000", bool packs = false,
                        size_t games = 1) {
  Played played;
  played.Folder = MakeTempFolder("replay-" + name);
  EXPECT_TRUE(CopyGameArchives(played.Folder));
  if (packs) CopySamplePacks(played.Folder);
  WriteFile(played.Folder + "game.keys", keys);
  GameRun run = RunGame(played.Folder, {"--virtual-clock", "16", "--seed", "3", "--keys", played.Folder + "game.keys",
                                        "--frames", frames, "--dump-state", played.Folder + "live.json"});
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  played.LiveDump = ReadFile(played.Folder + "live.json");
  std::vector<std::string> kept = FolderNames(played.Folder + "replays/");
  EXPECT_EQ(kept.size(), games);
  if (!kept.empty()) played.Replay = played.Folder + "replays/" + kept[0];
  return played;
}

// The dump without the console's lines, which hold the start-up that
// --verify leaves out.
std::string WithoutConsole(const std::string& dump) {
  // Cuts from the key through the first closing bracket after it. The rest need not be valid JSON,
  // since both dumps are cut the same way and only compared as text. A dump without the key comes
  // back whole.
  size_t from = dump.find("\"ConsoleLines\"");
  if (from == std::string::npos) return dump;
  size_t to = dump.find(']', from);
  return dump.substr(0, from) + dump.substr(to + 1);
}

void ExpectSameGameAgain(const Played& played) {
  GameRun verify = RunGame(played.Folder, {"--verify", played.Replay, "--dump-state", played.Folder + "verify.json"});
  EXPECT_EQ(verify.ExitCode, 0) << verify.Stdout << verify.Stderr;
  EXPECT_NE(verify.Stdout.find("\"valid\":true"), std::string::npos) << verify.Stdout;
  // No seed, keys or frame limit are passed here, so all of them have to come from the recording,
  // and the run has to end on its own when the recording does.
  GameRun replay = RunGame(played.Folder, {"--virtual-clock", "16", "--replay", played.Replay, "--dump-state",
                                           played.Folder + "replay.json"});
  EXPECT_EQ(replay.ExitCode, 0) << replay.Stderr;
  // The full replay goes through the start-up as the live game did, so its dump must match to the
  // byte, console lines included.
  EXPECT_EQ(ReadFile(played.Folder + "replay.json"), played.LiveDump);
  EXPECT_EQ(WithoutConsole(ReadFile(played.Folder + "verify.json")), WithoutConsole(played.LiveDump));
}

}  // namespace

TEST(Replay, AModernGamePlaysAgainToTheSameState) {
  Played played = PlayRecordedGame("modern", kModernKeys);
  ASSERT_FALSE(played.Replay.empty());
  EXPECT_NE(played.Replay.find("_modern_"), std::string::npos);
  ExpectSameGameAgain(played);
  GameRun list = RunGame(played.Folder, {"--replays"});
  EXPECT_NE(list.Stdout.find("modern   difficulty 1"), std::string::npos) << list.Stdout;
}

// Answering the play-again question with Y ends the game as N does: the
// game that ended is one replay, with its own figures, and the next game
// another.
TEST(Replay, EveryClassicGameAnsweredYOrNIsAReplayOfItsOwn) {
  std::string keys = std::string(kClassicKeys) + Presses(900, {"Y"}) + "960 SPACE down\n1100 SPACE up\n" +
                     Presses(1200, {"ESCAPE"}) + Presses(1300, {"N"});
  Played played = PlayRecordedGame("again", keys.c_str(), "1400", false, 2);
  std::vector<std::string> kept = FolderNames(played.Folder + "replays/");
  ASSERT_EQ(kept.size(), 2u);
  std::set<std::string> scores;
  for (const std::string& name : kept) {
    std::string verdict = VerdictOf(played.Folder, played.Folder + "replays/" + name);
    EXPECT_NE(verdict.find("\"valid\":true"), std::string::npos) << name << ": " << verdict;
    scores.insert(verdict.substr(verdict.find("\"passes\":")));
  }
  EXPECT_EQ(scores.size(), 2u) << "two games, not one twice";
}

// A cheat typed on the console between the set-up of a game (Modern Mode)
// and its flight (Arcade Style) plays as such: the game is refused.
TEST(Replay, ACheatTypedOnTheMenusBeforeTheFlightIsCaught) {
  std::string keys = Presses(10, {"RETURN", "GRAVE"}) + Typed(40, "UNLOCKTRICKS") + Presses(120, {"RETURN"}) +
                     Typed(130, "ARMORPLATED") + Presses(200, {"RETURN", "GRAVE"}) + Presses(300, {"RETURN"}) +
                     Presses(700, {"ESCAPE"}) + Presses(820, {"SPACE"});
  Played played = PlayRecordedGame("menu-cheat", keys.c_str(), "900", true);
  ASSERT_FALSE(played.Replay.empty());
  EXPECT_NE(VerdictOf(played.Folder, played.Replay).find("cheats used during the game"), std::string::npos)
      << VerdictOf(played.Folder, played.Replay);
}

// A game after the mission chooser is a game "in" the pack it showed: the
// verifier that has that pack takes it, one that has not refuses it.
TEST(Replay, AGameInAMissionPackNeedsThatPack) {
  // Modern Mode, Mission Style, Previous Menu, Main Menu; then Modern Mode
  // again and Arcade Style.
  std::string keys = Presses(10, {"RETURN", "DOWN", "RETURN", "UP", "RETURN", "DOWN", "DOWN", "RETURN", "RETURN",
                                  "RETURN"}) +
                     Presses(300, {"ESCAPE"}) + Presses(420, {"SPACE"});
  Played played = PlayRecordedGame("pack", keys.c_str(), "500", true);
  ASSERT_FALSE(played.Replay.empty());
  std::string verdict = VerdictOf(played.Folder, played.Replay);
  EXPECT_NE(verdict.find("\"valid\":true"), std::string::npos) << verdict;
  EXPECT_EQ(verdict.find("\"pack\":\"\""), std::string::npos) << "a pack named: " << verdict;
  std::string bare = MakeTempFolder("replay-no-pack");
  EXPECT_NE(VerdictOf(bare, played.Replay).find("not one this verifier has"), std::string::npos);
}

// A window closed while a new high score's name is typed ends a finished
// game: it is kept, valid, with the name as far as it was typed.
TEST(Replay, AGameClosedDuringItsNameEntryIsFinishedWithThePartName) {
  std::string folder = MakeTempFolder("replay-name-closed");
  ASSERT_TRUE(CopyGameArchives(folder));
  // Every row at -1, so that any score enters the table.
  std::string table(128 * 48, '\0');
  for (int d = 0; d < 3; ++d)
    for (int r = 0; r < 5; ++r) {
      table.replace((6 * r + d) * 128, 4, "\xff\xff\xff\xff");
      table.replace((6 * r + 3 + d) * 128, 12, "Low         ");
    }
  WriteFile(folder + "hiscore.dat", table);
  std::string keys = std::string(kModernKeys) + Presses(930, {"Z", "E"});
  WriteFile(folder + "game.keys", keys);
  GameRun run = RunGame(folder, {"--virtual-clock", "16", "--seed", "3", "--keys", folder + "game.keys", "--frames",
                                 "960"});
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  std::vector<std::string> kept = FolderNames(folder + "replays/");
  ASSERT_EQ(kept.size(), 1u);
  std::string verdict = VerdictOf(folder, folder + "replays/" + kept[0]);
  EXPECT_NE(verdict.find("\"valid\":true"), std::string::npos) << verdict;
  EXPECT_NE(verdict.find("\"name\":\"ze\""), std::string::npos) << verdict;
}

// The harness records a fixed date (2027-01-01, or the one --date gives), so
// the same seed, clock and keys give the same file, byte for byte.
TEST(Replay, TheSameHarnessRunKeepsTheSameFile) {
  Played first = PlayRecordedGame("same-1", kModernLeftKeys.c_str(), "1100");
  Played second = PlayRecordedGame("same-2", kModernLeftKeys.c_str(), "1100");
  ASSERT_FALSE(first.Replay.empty());
  EXPECT_EQ(first.Replay.substr(first.Replay.rfind('/') + 1).substr(0, 19), "2027-01-01_00-00-00");
  EXPECT_EQ(ReadFile(first.Replay), ReadFile(second.Replay));
  std::string folder = MakeTempFolder("replay-dated");
  ASSERT_TRUE(CopyGameArchives(folder));
  WriteFile(folder + "game.keys", kModernLeftKeys);
  GameRun run = RunGame(folder, {"--virtual-clock", "16", "--seed", "3", "--keys", folder + "game.keys", "--frames",
                                 "1100", "--date", "2030-06-01T12:00:00"});
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  std::vector<std::string> kept = FolderNames(folder + "replays/");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].substr(0, 19), "2030-06-01_12-00-00");
}

TEST(Replay, AClassicGamePlaysAgainToTheSameState) {
  Played played = PlayRecordedGame("classic", kClassicKeys);
  ASSERT_FALSE(played.Replay.empty());
  EXPECT_NE(played.Replay.find("_classic_"), std::string::npos);
  ExpectSameGameAgain(played);
}

TEST(Replay, DamagedRecordingsAreTurnedAwayWithTheirReason) {
  Played played = PlayRecordedGame("damaged", kModernLeftKeys.c_str(), "1100");
  ASSERT_FALSE(played.Replay.empty());
  std::string good = ReadFile(played.Replay);
  ReplayRec original;
  std::string reason;
  ASSERT_TRUE(DecodeReplay(good, original, reason)) << reason;
  auto edited = [&](const std::function<void(ReplayRec&)>& edit) {
    ReplayRec r = original;
    edit(r);
    return EncodeReplay(r);
  };
  std::string otherVersion = good;
  otherVersion[8] = 9;
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x10;
  struct Case {
    const char* What;
    std::string Bytes;
    const char* Reason;
  } cases[] = {
      {"the file as kept", good, ""},
      {"no replay at all", "#!/bin/sh\n", "not a replay file"},
      {"another format", otherVersion, "unknown format version 9"},
      {"cut after the header", good.substr(0, 20), "truncated file"},
      {"cut at a quarter", good.substr(0, good.size() / 4), "truncated file"},
      {"cut near the end", good.substr(0, good.size() - 3), "truncated file"},
      {"a byte changed", flipped, "damaged"},
      {"other rules", edited([](ReplayRec& r) { r.Rules ^= 1; }), "another rules identity"},
      {"score edited", edited([](ReplayRec& r) { r.Figures.Score += 50; }), "the figures in the file differ"},
      {"bombs edited", edited([](ReplayRec& r) { r.Figures.BombsOnTarget += 2; }), "the figures in the file differ"},
      {"a cheat flag set", edited([](ReplayRec& r) { r.Cheats |= ReplayCheatInvulnerable; }), "cheats used"},
      {"gravity changed", edited([](ReplayRec& r) { r.Gravity = 0.25; }), "cheats used"},
      {"difficulty edited", edited([](ReplayRec& r) { r.Difficulty = 3; }), "options differ"},
      {"not ended", edited([](ReplayRec& r) { r.Figures.Ended = false; }), "the game did not end"},
      {"the clock runs backwards", edited([](ReplayRec& r) { r.Clock[r.Clock.size() / 2] -= 500; }),
       "the clock runs backwards"},
      {"the clock crawls", edited([](ReplayRec& r) {
         for (uint32_t& t : r.Clock) t = r.Clock.front() + (t - r.Clock.front()) / 32;
       }),
       "lags behind a real display"},
      {"a pass added", edited([](ReplayRec& r) {
         r.Passes.push_back({3, 0});
         for (int i = 0; i < 3; ++i) r.Clock.push_back(r.Clock.back() + 16);
       }),
       "after the game's end"},
      {"a key changed", edited([](ReplayRec& r) { r.KeyChanges[r.KeyChanges.size() / 2] = 0x39; }),
       "does not follow its recording"},
      {"a reading dropped", edited([](ReplayRec& r) {
         r.Passes[r.Passes.size() / 2].Readings -= 1;
         r.Clock.erase(r.Clock.begin() + r.Clock.size() / 2);
       }),
       "does not follow its recording"},
  };
  for (const Case& c : cases) {
    ReplayVerdictRec verdict = VerifyReplay(c.Bytes);
    EXPECT_EQ(verdict.Valid, std::string(c.Reason).empty()) << c.What << ": " << verdict.Reason;
    EXPECT_NE(verdict.Reason.find(c.Reason), std::string::npos) << c.What << ": " << verdict.Reason;
  }
  // The command line says the same, with exit status 1.
  WriteFile(played.Folder + "edited.skyreplay", cases[8].Bytes);
  GameRun run = RunGame(played.Folder, {"--verify", played.Folder + "edited.skyreplay"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stdout.find("\"valid\":false"), std::string::npos) << run.Stdout;
  EXPECT_NE(run.Stdout.find("the figures in the file differ"), std::string::npos) << run.Stdout;
}

// The rules a replay names are the game's logic, not its archives: the
// identity 1.0's page wrote plays the same as the desktop's, and a picture
// or a sound changed in the archives leaves every kept replay valid.
TEST(Replay, TheRulesAreTheLogicNotThePicturesOrThePlatform) {
  Played played = PlayRecordedGame("rules", kModernLeftKeys.c_str(), "1100");
  ReplayRec replay;
  std::string reason;
  ASSERT_TRUE(DecodeReplay(ReadFile(played.Replay), replay, reason)) << reason;
  EXPECT_EQ(replay.Rules, RulesIdentity());
  replay.Rules = 0x4DC7500816C1EAE7ull;  // 1.0's page
  WriteFile(played.Folder + "page.skyreplay", EncodeReplay(replay));
  std::string graphics = ReadFile(played.Folder + "graphics.qpk");
  graphics[graphics.size() / 2] ^= 0x40;
  WriteFile(played.Folder + "graphics.qpk", graphics);
  WriteFile(played.Folder + "sound.qpk", ReadFile(played.Folder + "sound.qpk") + "x");
  for (const std::string& file : {played.Replay, played.Folder + "page.skyreplay"}) {
    GameRun run = RunGame(played.Folder, {"--verify", file});
    EXPECT_EQ(run.ExitCode, 0) << file << ": " << run.Stdout;
    EXPECT_NE(run.Stdout.find("\"valid\":true"), std::string::npos) << run.Stdout;
  }
}

// A watcher who closes the window (here the harness's own close after a
// number of passes) stops the watching: the recording is not blamed for it.
TEST(Replay, ClosingTheWindowWhileWatchingStopsOnlyTheWatching) {
  Played played = PlayRecordedGame("watch-closed", kModernLeftKeys.c_str(), "1100");
  ASSERT_FALSE(played.Replay.empty());
  GameEnd watched = RunToEnd(played.Folder, {{"--replay", played.Replay, "--frames", "300"}, false,
                                             {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}}});
  EXPECT_EQ(watched.ExitCode, 0) << watched.Stderr;
  EXPECT_NE(watched.Stderr.find("the replay stopped: stopped by the watcher"), std::string::npos) << watched.Stderr;
}
