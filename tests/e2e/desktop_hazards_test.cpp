// The whole game on a desktop that treats it roughly: every way the system
// asks a program to end (the signals that end a process by default, on
// Windows Ctrl+C at its console, the window's close and the session's end),
// on every screen and while a start-up box is shown; files of every kind far
// larger than any real one; a settings file that cannot be read, is a folder
// or cannot be written, and a machine without sound; leftovers of killed
// runs; a folder path near the system's limit. Each run ends within seconds,
// and what the player keeps is safe.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr double kLongestRunSeconds = 8;

// The game's own recording of its keys has reached a line: the key script
// was played that far.
bool WaitForRecording(const std::string& path, const std::string& line) {
  for (int i = 0; i < 1500; ++i) {
    if (ReadFile(path).find(line) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A game folder with both archives and a high-score file cut short, so that
// a whole one afterwards shows the exit's save.
std::string GameFolder(const std::string& name) {
  std::string folder = MakeTempFolder(name);
  EXPECT_TRUE(CopyGameArchives(folder));
  WriteFile(folder + "hiscore.dat", std::string(1000, '\0'));
  return folder;
}

std::string KeyScript(const std::string& folder, const std::string& lines) {
  std::string path = folder + "../keys.txt";
  WriteFile(path, lines);
  return path;
}

const char* kModernGame = "2 RETURN down\n3 RETURN up\n";
const char* kClassicTitle = "2 DOWN down\n3 DOWN up\n4 RETURN down\n5 RETURN up\n";
const char* kConsoleOpen = "2 GRAVE down\n3 GRAVE up\n4 H down\n5 H up\n";

#ifdef _WIN32
// A file of that size that takes no room on the disk.
void Sparse(const std::string& path, uint64_t size, const std::string& start = "") {
  WriteFile(path, start);
  HANDLE file = CreateFileW(fs::path(path).wstring().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD returned = 0;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = LONGLONG(size);
  EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file)) << path;
  CloseHandle(file);
}

// The way a test asks a running game to close: Ctrl+C at the console.
void AskToClose(BackgroundGame&) { ASSERT_TRUE(PressCtrlCAtTheConsole()) << GetLastError(); }

unsigned long ThisProcess() { return GetCurrentProcessId(); }

// The folder path that leaves no room for the game's names, and what the
// game says of it.
constexpr size_t kLongFolder = 200;
const char* kPathLimitSays = "characters the system allows for a path";
#else
// A file of that size that takes no room on the disk.
void Sparse(const std::string& path, uint64_t size, const std::string& start = "") {
  WriteFile(path, start);
  ASSERT_EQ(truncate(path.c_str(), off_t(size)), 0) << path;
}

// The way a test asks a running game to close: the termination signal.
void AskToClose(BackgroundGame& game) { kill(game.Pid, SIGTERM); }

// The disk fills during play: no file of the game can grow past 7000 bytes.
void FillTheDiskOf(BackgroundGame& game) {
  rlimit limit{7000, RLIM_INFINITY};
  ASSERT_EQ(prlimit(game.Pid, RLIMIT_FSIZE, &limit, nullptr), 0);
}

unsigned long ThisProcess() { return static_cast<unsigned long>(getpid()); }

constexpr size_t kLongFolder = 4070;
const char* kPathLimitSays = "bytes the system allows for a path";
#endif

}  // namespace

#ifdef _WIN32
namespace {

enum class Close { CtrlC, WindowClose, SessionEnd };

const char* NameOf(Close way) {
  switch (way) {
    case Close::CtrlC: return "Ctrl+C at the console";
    case Close::WindowClose: return "the window's close";
    case Close::SessionEnd: return "the session's end";
  }
  return "";
}

void ExpectSaved(const std::string& folder, const std::string& what) {
  EXPECT_EQ(ReadFile(folder + "hiscore.dat").size(), 6144u) << what << ": the scores were not saved";
  EXPECT_NE(ReadFile(folder + "settings.cfg").find("\nvoice = 1\n"), std::string::npos)
      << what << ": no settings saved";
}

// Closes the game the given way on every screen: it ends as when its window
// is closed, with the scores and settings saved. After a session's end the
// system may end the game as soon as its window has answered: the files
// must be saved by then.
void CloseOnEveryScreen(Close way) {
  struct Screen {
    const char* Name;
    const char* Keys;
  } screens[] = {{"front end", ""}, {"modern game", kModernGame}, {"classic title", kClassicTitle},
                 {"console open", kConsoleOpen}};
  for (const Screen& screen : screens) {
    std::string what = std::string(screen.Name) + ", " + NameOf(way);
    SCOPED_TRACE(what);
    std::string folder = GameFolder("windows-close");
    WriteFile(folder + "settings.cfg", "sound = 1\n");
    bool windowed = way != Close::CtrlC;
    GameLaunch launch{{"--settings", folder + "settings.cfg"}, !windowed};
    if (windowed) launch.Args.insert(launch.Args.end(), {"--windowed", "--renderer", "software"});
    if (*screen.Keys) launch.Args.insert(launch.Args.end(), {"--keys", KeyScript(folder, screen.Keys)});
    BackgroundGame game = StartGame(folder, launch);
    ASSERT_TRUE(WaitForMainLoop(folder)) << ReadFile(game.Err);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    HWND window = windowed ? static_cast<HWND>(GameWindow(game, 10)) : nullptr;
    if (windowed && !window) GTEST_SKIP() << "no window opens on this desktop";
    switch (way) {
      case Close::CtrlC:
        ASSERT_TRUE(PressCtrlCAtTheConsole()) << GetLastError();
        break;
      case Close::WindowClose:
        ASSERT_TRUE(PostMessageW(window, WM_CLOSE, 0, 0));
        break;
      case Close::SessionEnd: {
        DWORD_PTR answer = 0;
        ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000, &answer));
        EXPECT_TRUE(answer) << "the game refused the session's end";
        ASSERT_TRUE(SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000, &answer));
        ExpectSaved(folder, "as the window answered");
        break;
      }
    }
    GameEnd run = WaitForGame(game);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    ExpectSaved(folder, "at the end");
    std::vector<std::string> left = FolderNames(folder);
    std::erase(left, std::string("replays"));
    EXPECT_EQ(left, (std::vector<std::string>{"graphics.qpk", "hiscore.dat", "settings.cfg", "sound.qpk"}));
  }
}

}  // namespace

// Ctrl+C reaches a game started from a console however it runs; the
// window's close and the session's end reach a game with a window.
TEST(WindowsClose, CtrlCAtTheConsoleSavesLikeClosingTheWindow) { CloseOnEveryScreen(Close::CtrlC); }
TEST(WindowsClose, TheWindowsCloseSavesOnEveryScreen) { CloseOnEveryScreen(Close::WindowClose); }
TEST(WindowsClose, TheSessionsEndSavesBeforeTheWindowAnswers) { CloseOnEveryScreen(Close::SessionEnd); }

// What the desktop's form shows with POSIX means, which Windows lacks.
TEST(DesktopSignals, EverySignalThatWouldEndTheGameEndsItLikeClosingTheWindow) {
  GTEST_SKIP() << "the Windows game closes on console and window events, not POSIX signals (see WindowsClose)";
}

TEST(DesktopSignals, AStartUpBoxClosesOnTheFirstSignalAndNoChildKeepsTheFolder) {
  GTEST_SKIP() << "a Windows message box runs in the game's own process: no child to close or to outlive the game";
}

TEST(DesktopSettings, ADiskThatFillsDuringPlayMakesTheSettingsSaveLoud) {
  GTEST_SKIP() << "no file-size limit (rlimit) on Windows to stand in for a full disk";
}
#else
TEST(DesktopSignals, EverySignalThatWouldEndTheGameEndsItLikeClosingTheWindow) {
  struct Screen {
    const char* Name;
    const char* Keys;
  } screens[] = {{"front end", ""}, {"modern game", kModernGame}, {"classic title", kClassicTitle},
                 {"console open", kConsoleOpen}};
  const int signals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU};
  for (const Screen& screen : screens) {
    for (int signal : signals) {
      std::string what = std::string(screen.Name) + ", signal " + std::to_string(signal);
      SCOPED_TRACE(what);
      std::string folder = GameFolder("hazards-signal");
      WriteFile(folder + "settings.cfg", "sound = 1\n");
      GameLaunch launch{{"--settings", folder + "settings.cfg"}};
      if (*screen.Keys) launch.Args.insert(launch.Args.end(), {"--keys", KeyScript(folder, screen.Keys)});
      BackgroundGame game = StartGame(folder, launch);
      ASSERT_TRUE(WaitForMainLoop(folder)) << ReadFile(game.Err);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      kill(game.Pid, signal);
      GameEnd run = WaitForGame(game);
      EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
      EXPECT_EQ(ReadFile(folder + "hiscore.dat").size(), 6144u) << "the scores were not saved";
      EXPECT_NE(ReadFile(folder + "settings.cfg").find("\nvoice = 1\n"), std::string::npos) << "no settings saved";
      // A game under way by the time the signal came is kept as a replay,
      // as at any close; the replays have their own tests.
      std::vector<std::string> left = FolderNames(folder);
      std::erase(left, std::string("replays"));
      EXPECT_EQ(left, (std::vector<std::string>{"graphics.qpk", "hiscore.dat", "settings.cfg", "sound.qpk"}));
    }
  }
}

namespace {

// A virtual X display of the test's own, for as long as it lives.
struct VirtualDisplay {
  pid_t Pid = -1;
  std::string Name;
  VirtualDisplay() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int number = 90 + getpid() % 100;
    Name = ":" + std::to_string(number);
    Pid = fork();
    if (Pid == 0) {
      freopen("/dev/null", "w", stderr);
      execl("/usr/bin/Xvfb", "Xvfb", Name.c_str(), "-nolisten", "tcp", "-screen", "0", "800x600x24", nullptr);
      _exit(127);
    }
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int i = 0; i < 500 && !PathExists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!PathExists(socket)) Name.clear();
  }
  ~VirtualDisplay() {
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
  }
};

std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat = ReadFile(entry.path().string() + "/stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    int ppid = 0;
    char state = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
      children.push_back(std::stoi(name));
  }
  return children;
}

}  // namespace

// The system's box code shows a box in a child process and waits for it.
TEST(DesktopSignals, AStartUpBoxClosesOnTheFirstSignalAndNoChildKeepsTheFolder) {
  VirtualDisplay display;
  if (display.Name.empty()) GTEST_SKIP() << "no Xvfb to show a box on";
  std::string folder = GameFolder("hazards-box");
  WriteFile(folder + "sound.qpk", "not an archive of the right length");
  GameLaunch launch{{}, false, {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", display.Name}}};
  BackgroundGame game = StartGame(folder, launch);
  std::vector<pid_t> box;
  for (int i = 0; i < 500 && box.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    box = ChildrenOf(game.Pid);
  }
  if (box.empty()) {
    kill(game.Pid, SIGKILL);
    WaitForGame(game);
    GTEST_SKIP() << "the box is not shown in a child process here";
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (ChildrenOf(game.Pid).empty()) {
    WaitForGame(game);
    GTEST_SKIP() << "no box stays up on this display (the X fonts of xfonts-base are missing)";
  }
  kill(game.Pid, SIGTERM);
  GameEnd run = WaitForGame(game, 5);
  if (run.ExitCode == -1) kill(game.Pid, SIGTERM);  // the old way: a second signal
  // Without the sound archive the game then ends at the logo tune.
  EXPECT_NE(run.ExitCode, -1) << "the first signal did not end the game: " << run.Stderr;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (pid_t child : box) EXPECT_NE(kill(child, 0), 0) << "the box outlived the game";
  GameEnd next = RunToEnd(folder, {{"--frames", "3"}});
  EXPECT_EQ(next.ExitCode, 0) << next.Stderr;
  EXPECT_EQ(next.Stderr.find("already running"), std::string::npos) << next.Stderr;
  for (pid_t child : box) kill(child, SIGKILL);
}

#endif

// Each kind of file the game reads, far larger than any real one, under a
// memory limit far below its size where the system has one: refused by its
// size, at once.
TEST(DesktopFileSizes, AHugeFileOfAnyKindIsRefusedByItsSizeWithoutBeingRead) {
  constexpr uint64_t kGiB = uint64_t(1) << 30;
  const std::string packChooser = "2 RETURN down\n3 RETURN up\n4 DOWN down\n5 DOWN up\n6 RETURN down\n7 RETURN up\n"
                                  "8 DOWN down\n9 DOWN up\n10 DOWN down\n11 DOWN up\n12 RETURN down\n13 RETURN up\n";
  struct Case {
    const char* Name;
    uint64_t Size;
    bool ArchiveHeader;  // a header that gives the file's own length
    int ExitCode;
    const char* Says;
  } cases[] = {
      {"pack.srm", 4 * kGiB, false, 0, ""},
      {"sound.qpk", 3 * kGiB, false, 0, "Invalid File Format"},
      {"sound.qpk", kGiB / 2, true, 0, "sound.qpk is 536870912 bytes long"},
      {"settings.cfg", kGiB / 4, false, 0, "settings.cfg could not be read (is 268435456 bytes long"},
      {"keys.txt", kGiB, false, 2, "cannot read key script"},
      {"hiscore.dat", 4 * kGiB, false, 0, ""},
      {"zz_huge.bmp", kGiB, false, 1, "zz_huge.bmp is 1073741824 bytes long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " of " + std::to_string(c.Size) + " bytes");
    std::string folder = GameFolder("hazards-size");
    std::string header;
    if (c.ArchiveHeader) {
      uint32_t length = uint32_t(c.Size), key = 0x51504B31;
      header = std::string("\x01\x00", 2) + std::string(reinterpret_cast<const char*>(&length), 4) +
               std::string(reinterpret_cast<const char*>(&key), 4);
    }
    Sparse(folder + c.Name, c.Size, header);
    GameLaunch launch{{"--frames", "16", "--keys", KeyScript(folder, packChooser), "--settings", folder + "settings.cfg"}};
    if (std::string(c.Name) == "keys.txt") launch.Args[3] = folder + "keys.txt";
    launch.MemoryLimit = 1536ul << 20;
    GameEnd run = RunToEnd(folder, launch);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Stderr;
    EXPECT_LT(run.Seconds, kLongestRunSeconds);
    EXPECT_NE(run.Stderr.find(c.Says), std::string::npos) << run.Stderr;
    // Only the high-score file is the game's to write back whole.
    if (std::string(c.Name) == "hiscore.dat") EXPECT_EQ(fs::file_size(folder + c.Name), 6144u);
    else EXPECT_EQ(fs::file_size(folder + c.Name), c.Size) << "the file was written over";
  }
}

TEST(DesktopSettings, TheSettingsFileIsSavedOnlyByThePlayersHandAndAFailedSaveIsLoud) {
  // Main menu: Options; there the difficulty row, switched once.
  const std::string options = "2 DOWN down\n3 DOWN up\n4 DOWN down\n5 DOWN up\n6 RETURN down\n7 RETURN up\n"
                              "8 DOWN down\n9 DOWN up\n10 DOWN down\n11 DOWN up\n12 RETURN down\n13 RETURN up\n";
  const std::string padded = "sound = 1\n# " + std::string(8000, '=') + "\n";
  struct Case {
    const char* What;
    std::string Old;  // empty: a folder in its place
    bool Headless;
    std::vector<std::pair<std::string, std::string>> Env;
    std::string Keys;
    int ExitCode;
    const char* Says;
    const char* Written;  // a line the file has after the run; "" for the file as it was
    bool FullDisk = false;
  } cases[] = {
      {"too large to read", "sound = 0\n# " + std::string(2 << 20, '#') + "\n", true, {}, options, 1,
       "could not be read at start-up", ""},
      {"too large, nothing changed", "sound = 0\n# " + std::string(2 << 20, '#') + "\n", true, {}, "", 0,
       "the file is left as it is", ""},
      {"a folder", "", true, {}, "", 1, "The settings could not be saved", ""},
#ifndef _WIN32
      {"a full disk", padded, true, {}, options, 1, "The settings could not be saved", "", true},
#endif
      {"no sound device", "sound = 1\n", false, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "no-such-driver"}},
       "", 0, "", "sound = 1\n"},
      {"headless", "sound = 1\nvoice = 1\n", true, {}, "", 0, "", "sound = 1\n"},
      {"the player changes the difficulty", "sound = 1\n", true, {}, options, 0, "", "difficulty = 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string folder = GameFolder("hazards-settings");
    std::string file = folder + "settings.cfg";
    if (c.Old.empty()) fs::create_directory(file);
    else WriteFile(file, c.Old);
    GameLaunch launch{{"--settings", file}, c.Headless, c.Env};
    std::string recorded = folder + "../recorded.keys";
    if (!c.Keys.empty())
      launch.Args.insert(launch.Args.end(), {"--keys", KeyScript(folder, c.Keys), "--record", recorded});
    BackgroundGame game = StartGame(folder, launch);
    ASSERT_TRUE(WaitForMainLoop(folder)) << ReadFile(game.Err);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // On a busy machine the script's last key may come later than that.
    if (!c.Keys.empty()) {
      ASSERT_TRUE(WaitForRecording(recorded, "13 0x1C up")) << ReadFile(recorded);
    }
#ifndef _WIN32
    if (c.FullDisk) FillTheDiskOf(game);
#endif
    AskToClose(game);
    GameEnd run = WaitForGame(game);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Stderr;
    EXPECT_NE(run.Stderr.find(c.Says), std::string::npos) << run.Stderr;
    EXPECT_EQ(PathExists(folder + "debug.txt"), c.ExitCode != 0) << "the log stays exactly when a save failed";
    if (c.Old.empty()) EXPECT_TRUE(fs::is_directory(file));
    else if (*c.Written == 0) EXPECT_EQ(ReadFile(file), c.Old) << "the file was written over";
    else EXPECT_NE(ReadFile(file).find(c.Written), std::string::npos) << ReadFile(file);
    EXPECT_EQ(ReadFile(folder + "hiscore.dat").size(), 6144u) << "the scores were not saved";
  }
}

TEST(DesktopLeftovers, TheTemporariesOfAKilledRunGoAtTheNextStartAndNothingElse) {
  std::string folder = GameFolder("hazards-leftovers");
  std::string alive = std::to_string(ThisProcess());
  const char* gone[] = {"settings.cfg.99999999-3.tmp", "soldier.bmp.99999998-0.tmp", "hit.wav.99999997-12.tmp",
                        "logo.mp3.99999996-1.tmp", "hiscore.dat.99999995-0.tmp"};
  std::vector<std::string> kept = {"settings.cfg.tmp", "notes.99999999-1.tmp", "soldier.bmp.x-1.tmp",
                                   "settings.cfg." + alive + "-0.tmp", "mine.bmp.99999999-1.tmp.txt"};
  for (const char* name : gone) WriteFile(folder + name, std::string(1000, 't'));
  for (const std::string& name : kept) WriteFile(folder + name, "the player's");
  GameEnd run = RunToEnd(folder, {{"--frames", "3", "--settings", folder + "settings.cfg"}});
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  for (const char* name : gone) EXPECT_FALSE(PathExists(folder + name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(ReadFile(folder + name), "the player's") << name;
}

TEST(DesktopFolder, AFolderPathTooLongForTheGamesFileNamesSaysSo) {
  std::string folder = MakeTempFolder("hazards-long");
  while (folder.size() < kLongFolder) folder += std::string(std::min<size_t>(200, kLongFolder - folder.size()), 'd') + "/";
  fs::create_directories(folder);
  ASSERT_TRUE(CopyGameArchives(folder));
  GameEnd run = RunToEnd(folder, {{"--frames", "3"}});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find(kPathLimitSays), std::string::npos) << run.Stderr.substr(0, 300);
  EXPECT_EQ(run.Stderr.find("File not found"), std::string::npos);
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"graphics.qpk", "sound.qpk"}));
}
