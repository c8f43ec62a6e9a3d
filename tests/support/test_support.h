// Small helpers shared by the test programs: temporary folders, files, and
// running the game executable headless.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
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

// The game started in the background, for a run the test watches, signals
// or must see end by itself in time: "--data-dir folder --virtual-clock 16
// --seed 3", "--headless" unless not Headless, then Args, with the dummy
// drivers unless Env says otherwise. Its output goes into files of a
// temporary folder of its own, never onto the disk under test.
struct GameLaunch {
  std::vector<std::string> Args = {};
  bool Headless = true;
  std::vector<std::pair<std::string, std::string>> Env = {};
  unsigned long MemoryLimit = 0;  // bytes of address space, 0 for none
};
struct BackgroundGame {
  pid_t Pid = -1;
  std::chrono::steady_clock::time_point Start;
  std::string Err;  // the file of its standard error
};
struct GameEnd {
  int ExitCode = -1;  // -1: killed by a signal or by the time limit
  double Seconds = 0;
  std::string Stderr;
};
BackgroundGame StartGame(const std::string& folder, const GameLaunch& launch);
// Waits for the game to end, killing it after limit seconds.
GameEnd WaitForGame(const BackgroundGame& run, double limit = 20);
GameEnd RunToEnd(const std::string& folder, const GameLaunch& launch);
// Waits until the game is past its loading (the unpacked sounds are gone).
bool WaitForMainLoop(const std::string& folder);
#endif

#ifdef _WIN32
// The game started in the background, sharing the test's console (one of
// its own, made at the first start), its output into files beside folder. Not headless, it runs with
// SDL's own video driver, in a window on the desktop. Env: variables set
// for this run (an empty value removes one).
struct StartedGame {
  void* Process = nullptr;
  unsigned long Id = 0;
  std::string Out, Err;
  double StartedAt = 0;
  StartedGame() = default;
  StartedGame(StartedGame&& other) noexcept;
  StartedGame& operator=(StartedGame&&) = delete;
  // A test that stops half-way leaves no game running.
  ~StartedGame();
};
// Exe: another copy of the game to start instead of the built one.
StartedGame StartGame(const std::string& folder, const std::vector<std::string>& args, bool headless = true,
                      const std::vector<std::pair<std::string, std::string>>& env = {}, const std::string& exe = "");
// Waits up to limit seconds for the game to end; ends it when it has not
// (ExitCode -1). Seconds: how long it ran.
GameRun WaitForGame(StartedGame& game, double limit, double* seconds = nullptr);
// Ctrl+C at the test's console: every game it started gets it, and the
// test itself lives on.
bool PressCtrlCAtTheConsole();
// The game's own top-level window, waited for up to limit seconds; null
// when it has none.
void* GameWindow(const StartedGame& game, double limit);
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
