// The whole game, headless, on a folder as a real desktop may leave it:
// links of both kinds, dangling links, folders and FIFOs in the place of
// every file the game reads or writes, a full disk, a read-only folder, two
// games at once and the system's termination signals. After every run a
// file outside the folder is byte for byte what it was, nothing new exists
// outside, the run ended within seconds, and the old high scores are intact.
// On Windows the tests' run-time makes no symbolic links, there are no FIFOs,
// and a test can neither mount a small disk nor take the right to write from
// itself: hard links and folders are planted there, the rest say why not.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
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

// The player's corner of the disk: OUT holds the victim, D is the game's
// folder with both archives and an old high-score file.
struct Desk {
  std::string Root, Out, Folder, Victim, Created;
  explicit Desk(const std::string& name, const std::string& under = "") {
    Root = under.empty() ? MakeTempFolder(name) : under;
    Out = Root + "OUT/";
    Folder = Root + "D/";
    fs::create_directories(Out);
    fs::create_directories(Folder);
    Victim = Out + "victim";
    Created = Out + "created";
    WriteFile(Victim, kVictimBytes);
    EXPECT_TRUE(CopyGameArchives(Folder));
    WriteFile(Folder + "hiscore.dat", OldHighScores());
  }
  void ExpectOutsideUntouched(const std::string& what) const {
    EXPECT_EQ(ReadFile(Victim), kVictimBytes) << what;
    EXPECT_EQ(FolderNames(Out), std::vector<std::string>{"victim"}) << what;
  }
  // Only the game's own files and what the test planted remain: nothing
  // unpacked, no temporary, the log only after a failure.
  void ExpectFolderTidy(const std::string& what, const std::string& planted, bool logKept) const {
    for (const std::string& name : FolderNames(Folder)) {
      bool expected = name == "graphics.qpk" || name == "sound.qpk" || name == "hiscore.dat" || name == planted ||
                      (logKept && name == "debug.txt") || name == "pack.srm";
      EXPECT_TRUE(expected) << what << ": left behind " << name;
    }
  }
};

enum class Planted { SymLink, HardLink, DanglingLink, Folder, Fifo };

const char* NameOf(Planted kind) {
  switch (kind) {
    case Planted::SymLink: return "link to a file outside";
    case Planted::HardLink: return "hard link to a file outside";
    case Planted::DanglingLink: return "dangling link";
    case Planted::Folder: return "folder";
    case Planted::Fifo: return "FIFO";
  }
  return "";
}

#ifdef _WIN32
constexpr Planted kPlantable[] = {Planted::HardLink, Planted::Folder};
#else
constexpr Planted kPlantable[] = {Planted::SymLink, Planted::HardLink, Planted::DanglingLink, Planted::Folder,
                                  Planted::Fifo};
#endif

void Plant(const Desk& desk, const std::string& name, Planted kind) {
  std::string path = desk.Folder + name;
  fs::remove(path);
  switch (kind) {
    case Planted::SymLink: fs::create_symlink(desk.Victim, path); break;
    case Planted::HardLink: fs::create_hard_link(desk.Victim, path); break;
    case Planted::DanglingLink: fs::create_symlink(desk.Created, path); break;
    case Planted::Folder: fs::create_directory(path); break;
#ifdef _WIN32
    case Planted::Fifo: FAIL() << "Windows has no FIFOs"; break;
#else
    case Planted::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
#endif
  }
}

// The way a test asks a running game to close: the termination signal, on
// Windows Ctrl+C at the console.
void AskToClose([[maybe_unused]] BackgroundGame& game) {
#ifdef _WIN32
  ASSERT_TRUE(PressCtrlCAtTheConsole());
#else
  kill(game.Pid, SIGTERM);
#endif
}

bool IsPlainFile(const std::string& path) { return fs::is_regular_file(fs::symlink_status(path)); }

}  // namespace

// Every file the game reads or writes, with each hostile entry in its place.
TEST(HostileFolder, NothingOutsideIsTouchedAndNoRunHangsOrLosesTheScores) {
  const char* names[] = {"debug.txt", "hiscore.dat", "hiscore.dat.tmp", "soldier.bmp", "hit.wav",
                         "console.png", "logo.mp3", "graphics.qpk", "sound.qpk", "pack.srm"};
  int row = 0;
  for (const char* name : names) {
    for (Planted kind : kPlantable) {
      std::string what = std::string(name) + " as a " + NameOf(kind);
      SCOPED_TRACE(what);
      Desk desk("hostile-" + std::to_string(row++));
      Plant(desk, name, kind);
      GameEnd run = RunToEnd(desk.Folder, {{"--frames", "3"}});
      desk.ExpectOutsideUntouched(what);
      ASSERT_NE(run.ExitCode, -1) << what << ": still running after " << run.Seconds << " s";
      EXPECT_LT(run.Seconds, kLongestRunSeconds) << what;
      EXPECT_TRUE(run.ExitCode == 0 || run.ExitCode == 1) << what << ": exit " << run.ExitCode;
      if (run.ExitCode != 0) {
        EXPECT_FALSE(run.Stderr.empty()) << what << ": failed without a word";
      }
      bool log = run.ExitCode != 0;
      desk.ExpectFolderTidy(what, name, log);
      if (std::string(name) == "hiscore.dat") {
        // Nothing of the player's stood there: the save puts a file in its
        // place, or says it cannot.
        if (kind == Planted::Folder) {
          EXPECT_EQ(run.ExitCode, 1);
          EXPECT_NE(run.Stderr.find("The high scores could not be saved"), std::string::npos) << run.Stderr;
          EXPECT_TRUE(fs::is_directory(desk.Folder + name));
        } else {
          EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
          EXPECT_TRUE(IsPlainFile(desk.Folder + name));
          EXPECT_EQ(ReadFile(desk.Folder + name).size(), 6144u);
        }
      } else {
        EXPECT_EQ(ReadFile(desk.Folder + "hiscore.dat"), OldHighScores()) << what;
      }
      // The game's own log and temporaries are never in the way of a run.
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
  GameEnd run = RunToEnd(desk.Folder, {{"--frames", "3"}});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("debug.txt is a folder, not a file"), std::string::npos) << run.Stderr;
  EXPECT_EQ(FolderNames(desk.Folder),
            (std::vector<std::string>{"debug.txt", "graphics.qpk", "hiscore.dat", "sound.qpk"}));
}

// A start-up that ends in a fatal error takes away what it unpacked; the log
// with the error block stays.
TEST(HostileFolder, AFatalStartRemovesTheUnpackedFilesAndKeepsTheLog) {
  Desk desk("hostile-fatal");
  fs::remove(desk.Folder + "sound.qpk");
  WriteFile(desk.Folder + "aaa_broken.bmp", "a picture of the player's that is no bitmap");
  GameEnd run = RunToEnd(desk.Folder, {{"--frames", "3"}});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("Error: Unable to decode binary file."), std::string::npos) << run.Stderr;
#ifndef _WIN32
  EXPECT_NE(run.Stderr.find(" in CreateTextureSurface"), std::string::npos) << run.Stderr;
#endif
  EXPECT_EQ(FolderNames(desk.Folder),
            (std::vector<std::string>{"aaa_broken.bmp", "debug.txt", "graphics.qpk", "hiscore.dat"}));
  std::string log = ReadFile(desk.Folder + "debug.txt");
  EXPECT_NE(log.find("Error: Unable to decode binary file."), std::string::npos) << "the box is not in the log";
#ifndef _WIN32
  EXPECT_NE(log.find("\r\nSource: "), std::string::npos);
#endif
  EXPECT_EQ(ReadFile(desk.Folder + "hiscore.dat"), OldHighScores());
}

#ifdef _WIN32
TEST(HostileFolder, ADiskThatFillsDuringPlayIsReportedAtExitAndKeepsTheOldScores) {
  GTEST_SKIP() << "a test cannot mount a small disk of its own on Windows";
}

TEST(HostileFolder, ADiskFullAtTheStartEndsWithAMessageAndLeavesNothingBehind) {
  GTEST_SKIP() << "a test cannot mount a small disk of its own on Windows";
}

TEST(HostileFolder, AReadOnlyFolderGetsOneMessageNamingIt) {
  GTEST_SKIP() << "Wine run as root writes anywhere and Windows folders have no write mode a test can take away "
                  "from itself (windows_under_wine runs the unpacked game from a read-only mount)";
}
#else
namespace {

// A small file system of its own, when this machine lets the test mount one.
struct SmallDisk {
  std::string Root;
  bool Mounted = false;
  explicit SmallDisk(const std::string& name, const char* size) {
    Root = MakeTempFolder(name);
    Mounted = geteuid() == 0 && mount("tmpfs", Root.c_str(), "tmpfs", 0, size) == 0;
  }
  bool MakeReadOnly() {
    return mount("tmpfs", Root.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  ~SmallDisk() {
    if (Mounted) umount2(Root.c_str(), MNT_DETACH);
  }
};

// Fills the rest of the disk with one file.
void FillDisk(const std::string& path) {
  FILE* fill = fopen(path.c_str(), "wb");
  if (!fill) return;
  std::string block(65536, 'f');
  while (fwrite(block.data(), 1, block.size(), fill) == block.size()) {
  }
  fclose(fill);
  fill = fopen(path.c_str(), "ab");
  if (!fill) return;
  while (fputc('f', fill) != EOF && fflush(fill) == 0) {
  }
  fclose(fill);
}

}  // namespace

TEST(HostileFolder, ADiskThatFillsDuringPlayIsReportedAtExitAndKeepsTheOldScores) {
  SmallDisk disk("hostile-full-play", "size=8m");
  if (!disk.Mounted) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  Desk desk("", disk.Root);
  BackgroundGame game = StartGame(desk.Folder, {});
  ASSERT_TRUE(WaitForMainLoop(desk.Folder)) << ReadFile(game.Err);
  FillDisk(desk.Root + "fill");
  kill(game.Pid, SIGTERM);
  GameEnd run = WaitForGame(game);
  fs::remove(desk.Root + "fill");
  desk.ExpectOutsideUntouched("full disk");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("The high scores could not be saved"), std::string::npos) << run.Stderr;
  EXPECT_NE(run.Stderr.find("No space left on device"), std::string::npos) << run.Stderr;
  EXPECT_EQ(ReadFile(desk.Folder + "hiscore.dat"), OldHighScores());
  EXPECT_TRUE(PathExists(desk.Folder + "debug.txt")) << "the log of a failed save must stay";
  desk.ExpectFolderTidy("full disk", "", true);
}

TEST(HostileFolder, ADiskFullAtTheStartEndsWithAMessageAndLeavesNothingBehind) {
  SmallDisk disk("hostile-full-start", "size=8m");
  if (!disk.Mounted) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  Desk desk("", disk.Root);
  FillDisk(desk.Root + "fill");
  GameEnd run = RunToEnd(desk.Folder, {{"--frames", "3"}});
  desk.ExpectOutsideUntouched("full disk at the start");
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("Unable to decode binary file."), std::string::npos) << run.Stderr;
  EXPECT_LT(run.Seconds, kLongestRunSeconds);
  EXPECT_EQ(ReadFile(desk.Folder + "hiscore.dat"), OldHighScores());
  desk.ExpectFolderTidy("full disk at the start", "", true);
}

TEST(HostileFolder, AReadOnlyFolderGetsOneMessageNamingIt) {
  SmallDisk disk("hostile-read-only", "size=8m");
  std::string folder;
  std::unique_ptr<Desk> desk;
  if (disk.Mounted) {
    desk = std::make_unique<Desk>("", disk.Root);
    if (!disk.MakeReadOnly()) GTEST_SKIP() << "cannot make the small tmpfs read-only";
  } else if (geteuid() != 0) {
    desk = std::make_unique<Desk>("hostile-read-only-chmod");
    chmod(desk->Folder.c_str(), 0555);
  } else {
    GTEST_SKIP() << "running as root without mount rights: no folder is read-only to this test";
  }
  std::vector<std::string> before = FolderNames(desk->Folder);
  GameEnd run = RunToEnd(desk->Folder, {{"--frames", "3"}});
  chmod(desk->Folder.c_str(), 0755);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
  std::string named = fs::path(desk->Folder).lexically_normal().string();
  EXPECT_NE(run.Stderr.find("The folder " + named + " cannot be written to"), std::string::npos) << run.Stderr;
  EXPECT_EQ(FolderNames(desk->Folder), before);
  EXPECT_EQ(ReadFile(desk->Folder + "hiscore.dat"), OldHighScores());
}

#endif

// The second game does nothing to the folder and says why; the first one
// plays on and saves its scores when it is asked to close.
TEST(HostileFolder, ASecondGameOnAFolderInUseStopsAndTheFirstSavesItsScores) {
  Desk desk("hostile-two-games");
  // Cut short, the file says the first game's save has happened once it is whole again.
  WriteFile(desk.Folder + "hiscore.dat", OldHighScores().substr(0, 1000));
  BackgroundGame first = StartGame(desk.Folder, {});
  ASSERT_TRUE(WaitForMainLoop(desk.Folder)) << ReadFile(first.Err);
  std::vector<std::string> names = FolderNames(desk.Folder);
  std::string log = ReadFile(desk.Folder + "debug.txt");
  GameEnd second = RunToEnd(desk.Folder, {{"--frames", "3"}});
  EXPECT_EQ(second.ExitCode, 1);
  EXPECT_EQ(std::count(second.Stderr.begin(), second.Stderr.end(), '\n'), 1) << second.Stderr;
  EXPECT_NE(second.Stderr.find("already running in the folder"), std::string::npos) << second.Stderr;
  EXPECT_EQ(FolderNames(desk.Folder), names);
  EXPECT_EQ(ReadFile(desk.Folder + "debug.txt"), log);

  AskToClose(first);
  GameEnd ended = WaitForGame(first);
  EXPECT_EQ(ended.ExitCode, 0) << ended.Stderr;
  std::string saved = ReadFile(desk.Folder + "hiscore.dat");
  EXPECT_EQ(saved.size(), 6144u);
  EXPECT_EQ(saved.substr(0, 1000), OldHighScores().substr(0, 1000));
  EXPECT_EQ(FolderNames(desk.Folder), (std::vector<std::string>{"graphics.qpk", "hiscore.dat", "sound.qpk"}));
  // The lock went with the first game.
  EXPECT_EQ(RunToEnd(desk.Folder, {{"--frames", "3"}}).ExitCode, 0);
}

#ifdef _WIN32
TEST(HostileFolder, TerminationSignalsTakeTheNormalShutDown) {
  GTEST_SKIP() << "the Windows game closes on console and window events, not POSIX signals";
}

// What a folder with links and FIFOs in it shows elsewhere.
TEST(HostileFolder, LinksAndFifosInThePlaceOfEveryFileAreNeitherFollowedNorWaitedOn) {
  GTEST_SKIP() << "the tests' run-time cannot make symbolic links on Windows, and Windows has no FIFOs";
}

TEST(HostileFolder, SoundFilesInTheWayAreNeitherWaitedOnNorFollowed) {
  GTEST_SKIP() << "the tests' run-time cannot make symbolic links on Windows, and Windows has no FIFOs";
}
#else
TEST(HostileFolder, TerminationSignalsTakeTheNormalShutDown) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    Desk desk("hostile-signal-" + std::to_string(signal));
    WriteFile(desk.Folder + "hiscore.dat", OldHighScores().substr(0, 1000));
    BackgroundGame game = StartGame(desk.Folder, {});
    ASSERT_TRUE(WaitForMainLoop(desk.Folder));
    kill(game.Pid, signal);
    GameEnd run = WaitForGame(game);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(ReadFile(desk.Folder + "hiscore.dat").size(), 6144u) << "the scores were not saved";
    EXPECT_EQ(FolderNames(desk.Folder), (std::vector<std::string>{"graphics.qpk", "hiscore.dat", "sound.qpk"}));
  }
}

#endif

TEST(HostileFolder, AKeyScriptThatIsAFolderOrFifoIsABadOption) {
  Desk desk("hostile-keys");
  std::vector<std::string> scripts = {desk.Out};
#ifndef _WIN32
  std::string fifo = desk.Out + "keys.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  scripts.push_back(fifo);
#endif
  for (const std::string& keys : scripts) {
    GameEnd run = RunToEnd(desk.Folder, {{"--keys", keys, "--frames", "3"}});
    EXPECT_EQ(run.ExitCode, 2) << keys;
    EXPECT_NE(run.Stderr.find("cannot read key script"), std::string::npos) << run.Stderr;
    EXPECT_LT(run.Seconds, kLongestRunSeconds);
  }
#ifndef _WIN32
  fs::remove(fifo);
#endif
  desk.ExpectOutsideUntouched("key script");
}

#ifndef _WIN32
// With a sound device (the dummy one) the wave files and the tune are read
// too: a FIFO or a link in their place is neither waited on nor followed.
TEST(HostileFolder, SoundFilesInTheWayAreNeitherWaitedOnNorFollowed) {
  Desk desk("hostile-sounds");
  fs::remove(desk.Folder + "sound.qpk");
  Plant(desk, "hit.wav", Planted::Fifo);
  Plant(desk, "drop.wav", Planted::SymLink);
  Plant(desk, "logo.mp3", Planted::Fifo);
  GameEnd run = RunToEnd(desk.Folder, {{"--frames", "3"}, false});
  ASSERT_NE(run.ExitCode, -1) << "still running after " << run.Seconds << " s";
  EXPECT_LT(run.Seconds, kLongestRunSeconds);
  desk.ExpectOutsideUntouched("sound files");
  std::string log = ReadFile(desk.Folder + "debug.txt");
  EXPECT_NE(log.find("Unable to load sound: hit.wav"), std::string::npos) << log;
  EXPECT_NE(log.find("Unable to load sound: drop.wav"), std::string::npos) << log;
  EXPECT_EQ(ReadFile(desk.Folder + "hiscore.dat"), OldHighScores());
}
#endif
