// The command line: the player's display options and the test harness.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "input/keytable.h"
#include "screens/settings.h"

struct Screenshot {
  int32_t Pass;
  std::string File;
};

struct LaunchOptions {
  std::string DataDir;
  bool Headless = false;
  bool Windowed = false;
  int Scale = 0;
  bool IntegerScale = false;
  RendererChoice Renderer = RendererChoice::Automatic;
  uint32_t VirtualClockStep = 0;
  bool HasSeed = false;
  uint64_t Seed = 0;
  std::string KeysFile;
  std::vector<KeyEvent> Keys;  // sorted by pass, in file order within a pass
  int32_t Frames = 0;          // 0: run until quit
  std::vector<Screenshot> Screenshots;
  std::string DumpState;
  std::string RecordFile;
  std::string ReplayFile;  // watch this replay instead of playing
  std::string VerifyFile;  // verify this replay and print the verdict
  std::string SubmitFile;  // send this replay to the score server and print the answer
  bool ListReplays = false;
  std::string SettingsFile;  // empty: settings.cfg in the program folder, none when headless
  bool HasDate = false;
  int64_t Date = 0;  // seconds since 1970, UTC: the calendar of this run
};

// The date a harness run on the virtual clock records when it is given
// none: 2027-01-01 00:00:00 UTC, so that its replays are the same files
// whenever they are made.
inline constexpr int64_t kHarnessDate = 1798761600;

inline LaunchOptions Options;

// Parses argv into Options. On a bad option returns false with a one-line
// message in error; "--help" and "--version" set the text to print in info.
bool ParseOptions(int argc, char** argv, LaunchOptions& options, std::string& error, std::string& info);
// A date as --date takes it: YYYY-MM-DD, YYYY-MM-DDTHH:MM:SS (both UTC) or
// whole seconds since 1970; false for anything else.
bool ParseDate(const std::string& text, int64_t& seconds);
// How the picture is shown this run: the command line wins over the settings.
DisplayOptions DisplayOptionsFor(const LaunchOptions& options, const SettingsRec& settings);
