// Small helpers shared by the test programs: temporary folders, files, and
// running the game executable headless.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state_dump.h"

// A fresh empty folder under the system's temporary folder (with trailing '/').
std::string MakeTempFolder(const std::string& name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
// File names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);

// Copies the game's built archives ("graphics.qpk", "sound.qpk") into folder;
// false when the build has not made them.
bool CopyGameArchives(const std::string& folder);

#ifndef _WIN32
// A full disk in miniature for as long as it lives: this process cannot
// make any file longer than bytes (writes beyond fail as on a full disk).
// Windows has no such limit.
struct FileSizeLimit {
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  unsigned long Saved;
};
#endif

struct GameRun {
  int ExitCode = -1;
  std::string Stdout;
  std::string Stderr;
  // The state dump of a RunScript run (Missing when there is none).
  DumpValue Dump;
};
// Runs the built game with "--headless --data-dir folder" and the given
// extra arguments; waits for it to end.
GameRun RunGame(const std::string& folder, const std::vector<std::string>& args);

#ifndef _WIN32
#include <sys/types.h>
#endif

// The game started in the background, for a run the test watches, signals
// or must see end by itself in time: "--data-dir folder --virtual-clock 16
// --seed 3", "--headless" unless not Headless, then Args, with the dummy
// drivers unless Env says otherwise (an empty value removes a variable). Its
// output goes into files of a temporary folder of its own, never onto the
// disk under test. On Windows it shares the test's console (one of its own,
// made at the first start), so that the test's Ctrl+C reaches its games alone.
struct GameLaunch {
  std::vector<std::string> Args = {};
  bool Headless = true;
  std::vector<std::pair<std::string, std::string>> Env = {};
  unsigned long MemoryLimit = 0;  // bytes of address space, 0 for none; Windows has no such limit
  std::string Exe = "";           // another copy of the game to start instead of the built one
};
struct BackgroundGame {
#ifdef _WIN32
  void* Process = nullptr;
  unsigned long Id = 0;
  BackgroundGame() = default;
  BackgroundGame(BackgroundGame&& other) noexcept;
  BackgroundGame& operator=(BackgroundGame&&) = delete;
  // A test that stops half-way leaves no game running.
  ~BackgroundGame();
#else
  pid_t Pid = -1;
#endif
  std::chrono::steady_clock::time_point Start;
  std::string Out, Err;  // the files of its standard output and error
};
struct GameEnd {
  int ExitCode = -1;  // -1: killed by a signal or by the time limit
  double Seconds = 0;
  std::string Stdout, Stderr;
};
BackgroundGame StartGame(const std::string& folder, const GameLaunch& launch);
// Waits for the game to end, ending it after limit seconds.
GameEnd WaitForGame(BackgroundGame& run, double limit = 20);
GameEnd RunToEnd(const std::string& folder, const GameLaunch& launch);
// Waits until the game is past its loading: the log's mission line written
// and the unpacked pictures and sounds gone (on a busy machine the last of
// them go a while after that line).
bool WaitForMainLoop(const std::string& folder);

#ifdef _WIN32
// Ctrl+C at the test's console: every game it started gets it, and the
// test itself lives on.
bool PressCtrlCAtTheConsole();
// The game's own top-level window, waited for up to limit seconds; null
// when it has none.
void* GameWindow(const BackgroundGame& game, double limit);
#endif

struct ScriptOptions {
  std::optional<uint64_t> Seed = 1;  // none: the game seeds itself
  int Clock = 16;                    // milliseconds per pass on the virtual clock
  // Screenshots as "PASS:NAME.png", saved into the run's folder.
  std::vector<std::string> Shots = {};
  std::vector<std::string> Extra = {};  // more arguments, after the others
  bool DumpState = true;           // --dump-state into folder + "state.json"
};
// A headless run on the virtual clock for frames passes, playing keys (the
// lines of a key script, written to folder + "keys.txt"; none when empty),
// with its state dump read back into GameRun::Dump.
GameRun RunScript(const std::string& folder, const std::string& keys, int frames, const ScriptOptions& options = {});
