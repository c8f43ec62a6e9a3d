// The whole game on a Windows desktop that treats it roughly: every way the
// system asks a program to close (Ctrl+C at its console, the window's
// close as the close button and taskkill send it, the session's end) on
// every screen; files of every kind far larger than any real one; a settings
// file that cannot be read or is a folder, and a machine without sound;
// leftovers of killed runs; a folder path near the system's limit. Each run
// ends within seconds, and what the player keeps is safe. What the
// desktop's form does with POSIX signals, rlimits and a box shown by a child
// process has no Windows form.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr double kLongestRunSeconds = 8;

std::vector<std::string> GameArgs(const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--virtual-clock", "16", "--seed", "3"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

bool WaitForMainLoop(const std::string& folder) {
  for (int i = 0; i < 1500; ++i) {
    if (ReadFile(folder + "debug.txt").find("Loading Missions...") != std::string::npos && !PathExists(folder + "hit.wav"))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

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

std::string KeyScript(const std::string& folder, const std::string& lines) {
  std::string path = folder + "../keys.txt";
  WriteFile(path, lines);
  return path;
}

uint64_t FileSize(const std::string& path) {
  std::error_code ec;
  uint64_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

const char* kModernGame = "2 RETURN down\n3 RETURN up\n";
const char* kClassicTitle = "2 DOWN down\n3 DOWN up\n4 RETURN down\n5 RETURN up\n";
const char* kConsoleOpen = "2 GRAVE down\n3 GRAVE up\n4 H down\n5 H up\n";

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
    std::vector<std::string> args = GameArgs({"--settings", folder + "settings.cfg"});
    bool windowed = way != Close::CtrlC;
    if (windowed) args.insert(args.end(), {"--windowed", "--renderer", "software"});
    if (*screen.Keys) args.insert(args.end(), {"--keys", KeyScript(folder, screen.Keys)});
    StartedGame game = StartGame(folder, args, !windowed);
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
    GameRun run = WaitForGame(game, 20);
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

// Each kind of file the game reads, far larger than any real one: refused
// by its size, at once. (Windows has no address-space limit for one process
// that would show a read of the whole file.)
TEST(WindowsFileSizes, AHugeFileOfAnyKindIsRefusedByItsSizeWithoutBeingRead) {
  constexpr uint64_t kGiB = uint64_t(1) << 30;
  const std::string packChooser = "2 RETURN down\n3 RETURN up\n4 DOWN down\n5 DOWN up\n6 RETURN down\n7 RETURN up\n"
                                  "8 DOWN down\n9 DOWN up\n10 DOWN down\n11 DOWN up\n12 RETURN down\n13 RETURN up\n";
  struct Case {
    const char* Name;
    uint64_t Size;
    bool ArchiveHeader;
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
    std::string folder = GameFolder("windows-size");
    std::string header;
    if (c.ArchiveHeader) {
      uint32_t length = uint32_t(c.Size), key = 0x51504B31;
      header = std::string("\x01\x00", 2) + std::string(reinterpret_cast<const char*>(&length), 4) +
               std::string(reinterpret_cast<const char*>(&key), 4);
    }
    Sparse(folder + c.Name, c.Size, header);
    std::string keys = std::string(c.Name) == "keys.txt" ? folder + "keys.txt" : KeyScript(folder, packChooser);
    StartedGame game =
        StartGame(folder, GameArgs({"--frames", "16", "--keys", keys, "--settings", folder + "settings.cfg"}));
    double seconds = 0;
    GameRun run = WaitForGame(game, 20, &seconds);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Stderr;
    EXPECT_LT(seconds, kLongestRunSeconds);
    EXPECT_NE(run.Stderr.find(c.Says), std::string::npos) << run.Stderr;
    if (std::string(c.Name) == "hiscore.dat") EXPECT_EQ(FileSize(folder + c.Name), 6144u);
    else EXPECT_EQ(FileSize(folder + c.Name), c.Size) << "the file was written over";
  }
}

// A full disk during play has no Windows form here: Windows has no file-size
// limit that would stand in for it.
TEST(WindowsSettings, TheSettingsFileIsSavedOnlyByThePlayersHandAndAFailedSaveIsLoud) {
  const std::string options = "2 DOWN down\n3 DOWN up\n4 DOWN down\n5 DOWN up\n6 RETURN down\n7 RETURN up\n"
                              "8 DOWN down\n9 DOWN up\n10 DOWN down\n11 DOWN up\n12 RETURN down\n13 RETURN up\n";
  struct Case {
    const char* What;
    std::string Old;  // empty: a folder in its place
    bool Headless;
    std::vector<std::pair<std::string, std::string>> Env;
    std::string Keys;
    int ExitCode;
    const char* Says;
    const char* Written;  // a line the file has after the run; "" for the file as it was
  } cases[] = {
      {"too large to read", "sound = 0\n# " + std::string(2 << 20, '#') + "\n", true, {}, options, 1,
       "could not be read at start-up", ""},
      {"too large, nothing changed", "sound = 0\n# " + std::string(2 << 20, '#') + "\n", true, {}, "", 0,
       "the file is left as it is", ""},
      {"a folder", "", true, {}, "", 1, "The settings could not be saved", ""},
      {"no sound device", "sound = 1\n", false, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "no-such-driver"}},
       "", 0, "", "sound = 1\n"},
      {"headless", "sound = 1\nvoice = 1\n", true, {}, "", 0, "", "sound = 1\n"},
      {"the player changes the difficulty", "sound = 1\n", true, {}, options, 0, "", "difficulty = 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string folder = GameFolder("windows-settings");
    std::string file = folder + "settings.cfg";
    if (c.Old.empty()) fs::create_directory(file);
    else WriteFile(file, c.Old);
    std::vector<std::string> args = GameArgs({"--settings", file});
    std::string recorded = folder + "../recorded.keys";
    if (!c.Keys.empty()) args.insert(args.end(), {"--keys", KeyScript(folder, c.Keys), "--record", recorded});
    StartedGame game = StartGame(folder, args, c.Headless, c.Env);
    ASSERT_TRUE(WaitForMainLoop(folder)) << ReadFile(game.Err);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!c.Keys.empty()) {
      ASSERT_TRUE(WaitForRecording(recorded, "13 0x1C up")) << ReadFile(recorded);
    }
    ASSERT_TRUE(PressCtrlCAtTheConsole()) << GetLastError();
    GameRun run = WaitForGame(game, 20);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Stderr;
    EXPECT_NE(run.Stderr.find(c.Says), std::string::npos) << run.Stderr;
    EXPECT_EQ(PathExists(folder + "debug.txt"), c.ExitCode != 0) << "the log stays exactly when a save failed";
    if (c.Old.empty()) {
      EXPECT_TRUE(fs::is_directory(file));
    } else if (*c.Written == 0) {
      EXPECT_EQ(ReadFile(file), c.Old) << "the file was written over";
    } else {
      EXPECT_NE(ReadFile(file).find(c.Written), std::string::npos) << ReadFile(file);
    }
    EXPECT_EQ(ReadFile(folder + "hiscore.dat").size(), 6144u) << "the scores were not saved";
  }
}

TEST(WindowsLeftovers, TheTemporariesOfAKilledRunGoAtTheNextStartAndNothingElse) {
  std::string folder = GameFolder("windows-leftovers");
  std::string alive = std::to_string(GetCurrentProcessId());
  const char* gone[] = {"settings.cfg.99999999-3.tmp", "soldier.bmp.99999998-0.tmp", "hit.wav.99999997-12.tmp",
                        "logo.mp3.99999996-1.tmp", "hiscore.dat.99999995-0.tmp"};
  std::vector<std::string> kept = {"settings.cfg.tmp", "notes.99999999-1.tmp", "soldier.bmp.x-1.tmp",
                                   "settings.cfg." + alive + "-0.tmp", "mine.bmp.99999999-1.tmp.txt"};
  for (const char* name : gone) WriteFile(folder + name, std::string(1000, 't'));
  for (const std::string& name : kept) WriteFile(folder + name, "the player's");
  GameRun run = RunGame(folder, GameArgs({"--frames", "3", "--settings", folder + "settings.cfg"}));
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  for (const char* name : gone) EXPECT_FALSE(PathExists(folder + name)) << name;
  for (const std::string& name : kept) EXPECT_EQ(ReadFile(folder + name), "the player's") << name;
}

TEST(WindowsFolder, AFolderPathTooLongForTheGamesFileNamesSaysSo) {
  std::string folder = MakeTempFolder("windows-long");
  while (folder.size() < 200) folder += std::string(std::min<size_t>(60, 200 - folder.size()), 'd') + "/";
  fs::create_directories(folder);
  ASSERT_TRUE(CopyGameArchives(folder));
  GameRun run = RunGame(folder, {"--frames", "3"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("characters the system allows for a path"), std::string::npos)
      << run.Stderr.substr(0, 300);
  EXPECT_EQ(run.Stderr.find("File not found"), std::string::npos);
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"graphics.qpk", "sound.qpk"}));
}

// What the desktop's form shows with POSIX means, which Windows lacks.
TEST(WindowsClose, AStartUpBoxClosesOnTheFirstSignalAndNoChildKeepsTheFolder) {
  GTEST_SKIP() << "a Windows message box runs in the game's own process: no child to close or to outlive the game";
}

TEST(WindowsSettings, ADiskThatFillsDuringPlayMakesTheSettingsSaveLoud) {
  GTEST_SKIP() << "no file-size limit (rlimit) on Windows to stand in for a full disk";
}
