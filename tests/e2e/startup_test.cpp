// Whole runs of the game, headless on the virtual clock: what a normal run
// leaves in its folder, what a fatal error leaves, and that a run repeats.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// Returns a fresh folder holding both archives. A failed copy is recorded with EXPECT because
// gtest's ASSERT macros can't be used in a function that returns a value, so the calling test
// still goes on to run the game.
std::string GameFolder(const std::string& name) {
  std::string folder = MakeTempFolder(name);
  EXPECT_TRUE(CopyGameArchives(folder)) << "the build has not made graphics.qpk and sound.qpk";
  return folder;
}

}  // namespace

TEST(Run, NormalExitLeavesArchivesAndHighScoresOnly) {
  std::string folder = GameFolder("run-normal");
  // The state dump is off because it would add state.json to this folder, and the exact list of
  // names below would then fail.
  GameRun run = RunScript(folder, "", 3, {.DumpState = false});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"graphics.qpk", "hiscore.dat", "sound.qpk"}));
  EXPECT_EQ(ReadFile(folder + "hiscore.dat").size(), 6144u);
}

TEST(Run, StartUpWritesItsMessagesInOrder) {
  std::string folder = GameFolder("run-messages");
  GameRun run = RunScript(folder, "", 1);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  // This is a reference into run.Dump, so run has to stay alive as long as lines is used.
  const std::vector<DumpValue>& lines = run.Dump["ConsoleLines"].Items;
  // The count takes in blank lines. They are dropped only afterwards, for the comparison of the
  // texts.
  ASSERT_EQ(lines.size(), 61u);
  std::vector<std::string> shown;
  for (const DumpValue& line : lines)
    if (!line.Chars.empty()) shown.push_back(line.Chars);
  const std::vector<std::string> expected = {
      "Skyrattler DX (Using DirectX 8.1 Framework)", "Version 1.0", "Direct3D Initalized (Fullscreen)",
      "DirectInput (Keyboard) Acquired", "DirectInput (Mouse) Acquired", "DirectInput Initalized",
      "Graphics Loaded", "Loading Missions..."};
  // Matches the expected texts as a subsequence: next moves on only when the awaited message turns
  // up, so other lines may stand between them. If "Version 1.0" never came, next would stay at 1
  // and the failure would name that message.
  size_t next = 0;
  for (const std::string& line : shown)
    if (next < expected.size() && line == expected[next]) ++next;
  // When all eight were found, next is 8, one past the last text, so the message must not index
  // expected then.
  EXPECT_EQ(next, expected.size()) << "missing or out of order: " << (next < expected.size() ? expected[next] : "");
}

TEST(Run, SameSeedClockAndKeysRepeatExactly) {
  const char* keys = "2 RETURN down\n3 RETURN up\n150 RIGHT down\n220 SPACE down\n260 RIGHT up\n300 SPACE up\n";
  std::string dumps[2], shots[2];
  for (int i = 0; i < 2; ++i) {
    // Each run gets its own folder, so the high score file and dump of the first can't affect the
    // second.
    std::string folder = GameFolder("run-repeat-" + std::to_string(i));
    // The picture is taken on pass 310, after the last key went up on 300 and before the run ends
    // at 320.
    GameRun run = RunScript(folder, keys, 320, {.Seed = 5, .Shots = {"310:shot.png"}});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    dumps[i] = ReadFile(folder + "state.json");
    shots[i] = ReadFile(folder + "shot.png");
  }
  // Two empty strings would compare equal, so each comparison needs one side shown to hold
  // something.
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
  EXPECT_FALSE(shots[0].empty());
  // EXPECT_TRUE with == keeps a failure from printing the bytes of both pictures.
  EXPECT_TRUE(shots[0] == shots[1]) << "the two screenshots differ";
}

// The random source reseeds from the game's own clock only, so on the
// virtual clock a run repeats even without a fixed seed.
TEST(Run, WithoutASeedTheVirtualClockAloneRepeats) {
  std::string dumps[3];
  double screen = 0;
  for (int i = 0; i < 3; ++i) {
    std::string folder = GameFolder("run-unseeded-" + std::to_string(i));
    GameRun run = RunScript(folder, "2 RETURN down\n3 RETURN up\n", 200, {.Seed = std::nullopt});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    dumps[i] = ReadFile(folder + "state.json");
    // One run's screen is enough, since the dumps are compared whole below. The start value of 0
    // can't pass for the expected 2.
    if (i == 0) screen = run.Dump["Screen"].Value;
  }
  EXPECT_EQ(screen, 2) << "the run should reach a modern game";
  EXPECT_TRUE(dumps[0] == dumps[1] && dumps[0] == dumps[2]) << "the unseeded runs differ";
}

TEST(Run, ABrokenPictureEndsTheProgramWithTheErrorBlock) {
  std::string folder = GameFolder("run-broken-picture");
  WriteFile(folder + "aaa_broken.bmp", "this is not a bitmap");
  GameRun run = RunScript(folder, "", 3, {.Seed = std::nullopt, .DumpState = false});
  EXPECT_EQ(run.ExitCode, 1);
  std::string log = ReadFile(folder + "debug.txt");
  size_t block = log.find("Error #");
  ASSERT_NE(block, std::string::npos) << log;
  // Searching from block keeps earlier text in the log from satisfying the checks on the error's
  // parts.
  EXPECT_NE(log.find(" in CreateTextureSurface\r\nDescription: ", block), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nSource: ", block), std::string::npos);
  // The block found above guarantees at least the seven characters of "Error #", so size() - 4
  // can't wrap round. The log must end with a blank line.
  EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");
  EXPECT_FALSE(PathExists(folder + "hiscore.dat.tmp"));
}

TEST(Run, MissingArchivesAreReportedAndTheGameEnds) {
  std::string folder = MakeTempFolder("run-no-archives");
  GameRun run = RunScript(folder, "", 3, {.Seed = std::nullopt, .DumpState = false});
  EXPECT_EQ(run.ExitCode, 1);
  // One message, naming the file, and no second error about a picture.
  size_t first = run.Stderr.find("Error: Unable to decode binary file.  " + folder + "graphics.qpk is missing");
  ASSERT_NE(first, std::string::npos) << run.Stderr;
  // The search starts one past the message already found, so a hit means the word was printed
  // again.
  EXPECT_EQ(run.Stderr.find("Error", first + 1), std::string::npos) << run.Stderr;
  EXPECT_EQ(run.Stderr.find("console.png"), std::string::npos) << run.Stderr;
}

TEST(Run, BadOptionsStopBeforeAnythingStarts) {
  std::string folder = MakeTempFolder("run-bad-options");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--frames", "zero"}, {"--no-such-option"}, {"--data-dir", "/nonexistent/folder"}}) {
    GameRun run = RunGame(folder, args);
    // Bad options give exit code 2, which tells them apart from the 1 of an error while starting
    // the game.
    EXPECT_EQ(run.ExitCode, 2) << args[0];
    // One newline means one line of complaint per bad command line.
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
  }
  // All three runs share the folder, so a file left by any of them shows here.
  EXPECT_TRUE(FolderNames(folder).empty());
}
