// Whole runs of the game, headless on the virtual clock: what a normal run
// leaves in its folder, what a fatal error leaves, and that a run repeats.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// The folder name comes back ending in a separator, as the tests append file names directly to it.
// A failed archive copy marks the test as failed but doesn't stop it here.
std::string GameFolder(const std::string& name) {
  std::string folder = MakeTempFolder(name);
  EXPECT_TRUE(CopyGameArchives(folder)) << "the build has not made graphics.qpk and sound.qpk";
  return folder;
}

// The console history as dumped: one JSON string per line, in order.
std::vector<std::string> DumpedConsoleLines(const std::string& json) {
  // Cuts the strings out of the JSON text by position. For ["a","","b"] it returns a, an empty
  // string and b; blank entries must be kept because the caller counts them.
  std::vector<std::string> lines;
  size_t at = json.find("\"ConsoleLines\":[");
  // Without the key the list is empty, which the caller's check of the line count turns into a
  // failure.
  if (at == std::string::npos) return lines;
  // The searched text is 16 characters long, so this lands just after the opening bracket.
  at += 16;
  // The bracket that closes the array is no quote, so it ends the loop, at once when the array is
  // empty.
  while (at < json.size() && json[at] == '"') {
    size_t end = at + 1;
    while (end < json.size() && !(json[end] == '"' && json[end - 1] != '\\')) ++end;
    // The text is taken as written in the JSON, with escapes left undecoded. The messages expected
    // below contain none.
    lines.push_back(json.substr(at + 1, end - at - 1));
    at = end + 1;
    // Stepping over the comma puts at on the next opening quote. After the last string there is no
    // comma and the loop condition fails.
    if (at < json.size() && json[at] == ',') ++at;
  }
  return lines;
}

}  // namespace

TEST(Run, NormalExitLeavesArchivesAndHighScoresOnly) {
  std::string folder = GameFolder("run-normal");
  // No dump or screenshot is asked for, so what is in the folder afterwards is what the game
  // itself left, plus the copied archives.
  GameRun run = RunGame(folder, {"--virtual-clock", "16", "--seed", "1", "--frames", "3"});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"graphics.qpk", "hiscore.dat", "sound.qpk"}));
  EXPECT_EQ(ReadFile(folder + "hiscore.dat").size(), 6144u);
}

TEST(Run, StartUpWritesItsMessagesInOrder) {
  std::string folder = GameFolder("run-messages");
  // The dump goes one level above the game's folder, which keeps it out of the folder the game
  // runs in.
  std::string dump = folder + "../messages.json";
  GameRun run = RunGame(folder, {"--virtual-clock", "16", "--seed", "1", "--frames", "1", "--dump-state", dump});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  std::vector<std::string> lines = DumpedConsoleLines(ReadFile(dump));
  // ASSERT stops here if the dump could not be parsed, before the search for messages gives a less
  // direct failure.
  ASSERT_EQ(lines.size(), 61u);
  std::vector<std::string> shown;
  for (const std::string& line : lines)
    if (!line.empty()) shown.push_back(line);
  const std::vector<std::string> expected = {
      "Skyrattler DX (Using DirectX 8.1 Framework)", "Version 1.0", "Direct3D Initalized (Fullscreen)",
      "DirectInput (Keyboard) Acquired", "DirectInput (Mouse) Acquired", "DirectInput Initalized",
      "Graphics Loaded", "Loading Missions..."};
  // Counts how many expected messages have come so far, in order. A line that is not the awaited
  // one is passed over, so an early "Graphics Loaded" doesn't count and the later messages then
  // stay unmatched too.
  size_t next = 0;
  for (const std::string& line : shown)
    if (next < expected.size() && line == expected[next]) ++next;
  EXPECT_EQ(next, expected.size()) << "missing or out of order: " << (next < expected.size() ? expected[next] : "");
}

TEST(Run, SameSeedClockAndKeysRepeatExactly) {
  // The key script lies in a folder of its own and is written once, so both runs read the very
  // same file.
  std::string keys = MakeTempFolder("run-repeat-keys") + "keys.txt";
  WriteFile(keys, "2 RETURN down\n3 RETURN up\n150 RIGHT down\n220 SPACE down\n260 RIGHT up\n300 SPACE up\n");
  std::string dumps[2], shots[2];
  for (int i = 0; i < 2; ++i) {
    std::string folder = GameFolder("run-repeat-" + std::to_string(i));
    // Both outputs are named relative to the parent of the game's folder. If two runs' folders
    // share that parent, the paths mean the same files, so they have to be read before the next
    // run starts.
    std::string dump = folder + "../state.json", shot = folder + "../shot.png";
    GameRun run = RunGame(folder, {"--virtual-clock", "16", "--seed", "5", "--keys", keys, "--frames", "320",
                                   "--screenshot", "310:" + shot, "--dump-state", dump});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    dumps[i] = ReadFile(dump);
    shots[i] = ReadFile(shot);
  }
  // Without this, two runs that wrote nothing would count as equal.
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
  EXPECT_FALSE(shots[0].empty());
  // Compared inside EXPECT_TRUE so that a failure prints the short message and not the binary
  // contents.
  EXPECT_TRUE(shots[0] == shots[1]) << "the two screenshots differ";
}

// The random source reseeds from the game's own clock only, so on the
// virtual clock a run repeats even without a fixed seed.
TEST(Run, WithoutASeedTheVirtualClockAloneRepeats) {
  std::string keys = MakeTempFolder("run-unseeded-keys") + "keys.txt";
  // RETURN alone, on the first menu row, starts the game; pressed on pass 2 and let go on pass 3,
  // it leaves nearly 200 passes in which random choices could drift apart.
  WriteFile(keys, "2 RETURN down\n3 RETURN up\n");
  std::string dumps[3];
  for (int i = 0; i < 3; ++i) {
    std::string folder = GameFolder("run-unseeded-" + std::to_string(i));
    std::string dump = folder + "../state.json";
    // Leaving out --seed is the point of this run; the clock still advances by the same fixed
    // step.
    GameRun run = RunGame(folder, {"--virtual-clock", "16", "--keys", keys, "--frames", "200", "--dump-state", dump});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    dumps[i] = ReadFile(dump);
  }
  // Checked on the first dump only, as the next line ties the other two to it. Runs that stayed in
  // the menu would prove little about the random source.
  EXPECT_NE(dumps[0].find("\"Screen\":2"), std::string::npos) << "the run should reach a modern game";
  EXPECT_TRUE(dumps[0] == dumps[1] && dumps[0] == dumps[2]) << "the unseeded runs differ";
}

TEST(Run, ABrokenPictureEndsTheProgramWithTheErrorBlock) {
  std::string folder = GameFolder("run-broken-picture");
  WriteFile(folder + "aaa_broken.bmp", "this is not a bitmap");
  GameRun run = RunGame(folder, {"--virtual-clock", "16", "--frames", "3"});
  EXPECT_EQ(run.ExitCode, 1);
  std::string log = ReadFile(folder + "debug.txt");
  // Marks where the error begins, so that the searches for its parts skip whatever was logged
  // before it.
  size_t block = log.find("Error #");
  ASSERT_NE(block, std::string::npos) << log;
  EXPECT_NE(log.find(" in CreateTextureSurface\r\nDescription: ", block), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nSource: ", block), std::string::npos);
  // Safe from a too short log because the ASSERT above has already found seven characters in it.
  EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");
  EXPECT_FALSE(PathExists(folder + "hiscore.dat.tmp"));
}

TEST(Run, MissingArchivesAreReportedAndTheGameEnds) {
  // Made without GameFolder, so neither archive is there.
  std::string folder = MakeTempFolder("run-no-archives");
  GameRun run = RunGame(folder, {"--virtual-clock", "16", "--frames", "3"});
  EXPECT_EQ(run.ExitCode, 1);
  // One message, naming the file, and no second error about a picture.
  size_t first = run.Stderr.find("Error: Unable to decode binary file.  " + folder + "graphics.qpk is missing");
  ASSERT_NE(first, std::string::npos) << run.Stderr;
  // Both archives are absent, yet only the first may be reported: the word must not occur again
  // after the start of that message.
  EXPECT_EQ(run.Stderr.find("Error", first + 1), std::string::npos) << run.Stderr;
  EXPECT_EQ(run.Stderr.find("console.png"), std::string::npos) << run.Stderr;
}

TEST(Run, BadOptionsStopBeforeAnythingStarts) {
  std::string folder = MakeTempFolder("run-bad-options");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--frames", "zero"}, {"--no-such-option"}, {"--data-dir", "/nonexistent/folder"}}) {
    GameRun run = RunGame(folder, args);
    // The first argument names the failing case, since all of them run through the same line.
    EXPECT_EQ(run.ExitCode, 2) << args[0];
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
  }
  // Checked once after the loop, as the runs share one folder and none may write to it.
  EXPECT_TRUE(FolderNames(folder).empty());
}
