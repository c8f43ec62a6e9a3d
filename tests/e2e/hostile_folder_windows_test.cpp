// The whole game, headless, on a Windows folder as a real desktop may leave
// it: hard links and folders in the place of every file the game reads or
// writes, a folder where its log goes, a fatal start, two games at once, a
// key script that is a folder. After every run a file outside the folder is
// byte for byte what it was, nothing new exists outside, the run ended
// within seconds, and the old high scores are intact. The desktop's form
// also plants symbolic links and FIFOs, fills a small disk and makes the
// folder read-only: the tests' run-time makes no symbolic links on Windows,
// Windows has no FIFOs, and a test here can neither mount a small disk nor
// take the right to write from itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kVictimBytes = "a file of the player's, outside the game folder\n";
constexpr double kLongestRunSeconds = 8;

// A high-score file the defaults could never give: Simple's best is 4321.
std::string OldHighScores() {
  std::string file(6144, '\0');
  for (int record = 1; record <= 48; ++record) file[(record - 1) * 128] = char(record);
  file[0] = char(4321 & 0xFF);
  file[1] = char(4321 >> 8);
  file.replace(3 * 128, 12, "Old Champion");
  return file;
}

std::vector<std::string> GameArgs(const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--virtual-clock", "16", "--seed", "3"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

struct Ended {
  GameRun Run;
  double Seconds = 0;
};

Ended RunToEnd(const std::string& folder, const std::vector<std::string>& args) {
  StartedGame game = StartGame(folder, GameArgs(args));
  Ended ended;
  ended.Run = WaitForGame(game, 20, &ended.Seconds);
  return ended;
}

// Past its loading, with the unpacked pictures and sounds gone (on a busy
// machine the last of them go a while after the log's line).
bool WaitForMainLoop(const std::string& folder) {
  auto unpacked = [](const std::string& name) {
    return name.ends_with(".png") || name.ends_with(".bmp") || name.ends_with(".wav");
  };
  for (int i = 0; i < 1500; ++i) {
    std::vector<std::string> names = FolderNames(folder);
    if (ReadFile(folder + "debug.txt").find("Loading Missions...") != std::string::npos &&
        std::none_of(names.begin(), names.end(), unpacked))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The player's corner of the disk: OUT holds the victim, D is the game's
// folder with both archives and an old high-score file.
struct Desk {
  std::string Root, Out, Folder, Victim;
  explicit Desk(const std::string& name) {
    Root = MakeTempFolder(name);
    Out = Root + "OUT/";
    Folder = Root + "D/";
    fs::create_directories(Out);
    fs::create_directories(Folder);
    Victim = Out + "victim";
    WriteFile(Victim, kVictimBytes);
    EXPECT_TRUE(CopyGameArchives(Folder));
    WriteFile(Folder + "hiscore.dat", OldHighScores());
  }
  void ExpectOutsideUntouched(const std::string& what) const {
    EXPECT_EQ(ReadFile(Victim), kVictimBytes) << what;
    EXPECT_EQ(FolderNames(Out), std::vector<std::string>{"victim"}) << what;
  }
  void ExpectFolderTidy(const std::string& what, const std::string& planted, bool logKept) const {
    for (const std::string& name : FolderNames(Folder)) {
      bool expected = name == "graphics.qpk" || name == "sound.qpk" || name == "hiscore.dat" || name == planted ||
                      (logKept && name == "debug.txt") || name == "pack.srm";
      EXPECT_TRUE(expected) << what << ": left behind " << name;
    }
  }
};

enum class Planted { HardLink, Folder };

void Plant(const Desk& desk, const std::string& name, Planted kind) {
  std::string path = desk.Folder + name;
  fs::remove(path);
  if (kind == Planted::HardLink) fs::create_hard_link(desk.Victim, path);
  else fs::create_directory(path);
}

}  // namespace

TEST(HostileFolder, NothingOutsideIsTouchedAndNoRunHangsOrLosesTheScores) {
  const char* names[] = {"debug.txt", "hiscore.dat", "hiscore.dat.tmp", "soldier.bmp", "hit.wav",
                         "console.png", "logo.mp3", "graphics.qpk", "sound.qpk", "pack.srm"};
  int row = 0;
  for (const char* name : names) {
    for (Planted kind : {Planted::HardLink, Planted::Folder}) {
      std::string what =
          std::string(name) + (kind == Planted::HardLink ? " as a hard link to a file outside" : " as a folder");
      SCOPED_TRACE(what);
      Desk desk("hostile-" + std::to_string(row++));
      Plant(desk, name, kind);
      Ended ended = RunToEnd(desk.Folder, {"--frames", "3"});
      const GameRun& run = ended.Run;
      desk.ExpectOutsideUntouched(what);
      ASSERT_NE(run.ExitCode, -1) << what << ": still running after " << ended.Seconds << " s";
      EXPECT_LT(ended.Seconds, kLongestRunSeconds) << what;
      EXPECT_TRUE(run.ExitCode == 0 || run.ExitCode == 1) << what << ": exit " << run.ExitCode;
      if (run.ExitCode != 0) {
        EXPECT_FALSE(run.Stderr.empty()) << what << ": failed without a word";
      }
      desk.ExpectFolderTidy(what, name, run.ExitCode != 0);
      if (std::string(name) == "hiscore.dat") {
        if (kind == Planted::Folder) {
          EXPECT_EQ(run.ExitCode, 1);
          EXPECT_NE(run.Stderr.find("The high scores could not be saved"), std::string::npos) << run.Stderr;
          EXPECT_TRUE(fs::is_directory(desk.Folder + name));
        } else {
          EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
          EXPECT_TRUE(fs::is_regular_file(desk.Folder + name));
          EXPECT_EQ(ReadFile(desk.Folder + name).size(), 6144u);
        }
      } else {
        EXPECT_EQ(ReadFile(desk.Folder + "hiscore.dat"), OldHighScores()) << what;
      }
      if (std::string(name) == "hiscore.dat.tmp" || (std::string(name) == "debug.txt" && kind != Planted::Folder) ||
          std::string(name) == "pack.srm") {
        EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
      }
    }
  }
}

TEST(HostileFolder, AFolderWhereTheLogGoesEndsTheStartWithTheReasonAndNothingUnpacked) {
  Desk desk("hostile-log-folder");
  fs::create_directory(desk.Folder + "debug.txt");
  GameRun run = RunToEnd(desk.Folder, {"--frames", "3"}).Run;
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("debug.txt is a folder, not a file"), std::string::npos) << run.Stderr;
  EXPECT_EQ(FolderNames(desk.Folder),
            (std::vector<std::string>{"debug.txt", "graphics.qpk", "hiscore.dat", "sound.qpk"}));
}

TEST(HostileFolder, AFatalStartRemovesTheUnpackedFilesAndKeepsTheLog) {
  Desk desk("hostile-fatal");
  fs::remove(desk.Folder + "sound.qpk");
  WriteFile(desk.Folder + "aaa_broken.bmp", "a picture of the player's that is no bitmap");
  GameRun run = RunToEnd(desk.Folder, {"--frames", "3"}).Run;
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("Error: Unable to decode binary file."), std::string::npos) << run.Stderr;
  EXPECT_EQ(FolderNames(desk.Folder),
            (std::vector<std::string>{"aaa_broken.bmp", "debug.txt", "graphics.qpk", "hiscore.dat"}));
  std::string log = ReadFile(desk.Folder + "debug.txt");
  EXPECT_NE(log.find("Error: Unable to decode binary file."), std::string::npos) << "the box is not in the log";
  EXPECT_EQ(ReadFile(desk.Folder + "hiscore.dat"), OldHighScores());
}

// The second game does nothing to the folder and says why; the first one
// plays on and saves its scores when Ctrl+C closes it.
TEST(HostileFolder, ASecondGameOnAFolderInUseStopsAndTheFirstSavesItsScores) {
  Desk desk("hostile-two-games");
  WriteFile(desk.Folder + "hiscore.dat", OldHighScores().substr(0, 1000));
  StartedGame first = StartGame(desk.Folder, GameArgs({}));
  ASSERT_TRUE(WaitForMainLoop(desk.Folder)) << ReadFile(first.Err);
  std::vector<std::string> names = FolderNames(desk.Folder);
  std::string log = ReadFile(desk.Folder + "debug.txt");
  GameRun second = RunToEnd(desk.Folder, {"--frames", "3"}).Run;
  EXPECT_EQ(second.ExitCode, 1);
  EXPECT_EQ(std::count(second.Stderr.begin(), second.Stderr.end(), '\n'), 1) << second.Stderr;
  EXPECT_NE(second.Stderr.find("already running in the folder"), std::string::npos) << second.Stderr;
  EXPECT_EQ(FolderNames(desk.Folder), names);
  EXPECT_EQ(ReadFile(desk.Folder + "debug.txt"), log);

  ASSERT_TRUE(PressCtrlCAtTheConsole());
  GameRun ended = WaitForGame(first, 20);
  EXPECT_EQ(ended.ExitCode, 0) << ended.Stderr;
  std::string saved = ReadFile(desk.Folder + "hiscore.dat");
  EXPECT_EQ(saved.size(), 6144u);
  EXPECT_EQ(saved.substr(0, 1000), OldHighScores().substr(0, 1000));
  EXPECT_EQ(FolderNames(desk.Folder), (std::vector<std::string>{"graphics.qpk", "hiscore.dat", "sound.qpk"}));
  EXPECT_EQ(RunToEnd(desk.Folder, {"--frames", "3"}).Run.ExitCode, 0) << "the lock outlived the first game";
}

TEST(HostileFolder, AKeyScriptThatIsAFolderIsABadOption) {
  Desk desk("hostile-keys");
  Ended ended = RunToEnd(desk.Folder, {"--keys", desk.Out, "--frames", "3"});
  EXPECT_EQ(ended.Run.ExitCode, 2);
  EXPECT_NE(ended.Run.Stderr.find("cannot read key script"), std::string::npos) << ended.Run.Stderr;
  EXPECT_LT(ended.Seconds, kLongestRunSeconds);
  desk.ExpectOutsideUntouched("key script");
}

// What the desktop's form plants or mounts, which a test on Windows cannot.
TEST(HostileFolder, LinksAndFifosInThePlaceOfEveryFileAreNeitherFollowedNorWaitedOn) {
  GTEST_SKIP() << "the tests' run-time cannot make symbolic links on Windows, and Windows has no FIFOs";
}

TEST(HostileFolder, ADiskThatFillsDuringPlayOrIsFullAtTheStartIsReported) {
  GTEST_SKIP() << "a test cannot mount a small disk of its own on Windows";
}

TEST(HostileFolder, AReadOnlyFolderGetsOneMessageNamingIt) {
  GTEST_SKIP() << "Wine run as root writes anywhere and Windows folders have no write mode a test can take away "
                  "from itself (windows_under_wine runs the unpacked game from a read-only mount)";
}
