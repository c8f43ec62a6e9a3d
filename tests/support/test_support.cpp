/*
 * Gives the tests their folders, whole-file reads and writes, and scripted runs of the game.
 * RunScript turns its options into command-line arguments, hands them to RunGame and reads the
 * resulting state dump back, while RunToEnd chains StartGame into WaitForGame. RunScript and
 * WaitForMainLoop join folder and file name by plain concatenation, so their folder must end in
 * '/', as those from MakeTempFolder do. The temporary folders of one run share a base folder,
 * whose name travels to child processes in an environment variable.
 */
#include "test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// One folder per run of a test program, named by the process that started
// it: a death test's child on Windows is a fresh start of the program, and
// finds its parent's folder through the environment it inherits.
std::string RunName() {
  const char* const kVariable = "SKYRATTLER_TEST_RUN";
  if (const char* inherited = std::getenv(kVariable)) return inherited;
  std::string name = "skyrattler-test-" + std::to_string(::getpid());
#ifdef _WIN32
  _putenv_s(kVariable, name.c_str());
#else
  setenv(kVariable, name.c_str(), 1);
#endif
  return name;
}

}  // namespace

std::string MakeTempFolder(const std::string& name) {
  fs::path base = fs::temp_directory_path() / RunName();
  fs::path folder = base / name;
  // A second call with the same name wipes what the first one made, so a name must be unique among
  // the folders still in use.
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.generic_string() + "/";
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps \r\n as stored. A file that cannot be opened reads as an empty string, not
  // as an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool PathExists(const std::string& path) { return fs::exists(path); }

// The directory iterator promises no order, hence the sort; it throws when the folder does not
// exist.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool CopyGameArchives(const std::string& folder) {
  bool ok = true;
  for (const char* name : {"graphics.qpk", "sound.qpk"}) {
    fs::path from = fs::path(SKYRATTLER_BUILD_DIR) / name;
    std::error_code ec;
    // The error_code form does not throw, so a missing first archive still lets the second be
    // copied.
    fs::copy_file(from, fs::path(folder) / name, fs::copy_options::overwrite_existing, ec);
    if (ec) ok = false;
  }
  return ok;
}

GameRun RunScript(const std::string& folder, const std::string& keys, int frames, const ScriptOptions& options) {
  std::vector<std::string> args = {"--virtual-clock", std::to_string(options.Clock)};
  if (options.Seed) args.insert(args.end(), {"--seed", std::to_string(*options.Seed)});
  if (!keys.empty()) {
    WriteFile(folder + "keys.txt", keys);
    args.insert(args.end(), {"--keys", folder + "keys.txt"});
  }
  args.insert(args.end(), {"--frames", std::to_string(frames)});
  if (options.DumpState) args.insert(args.end(), {"--dump-state", folder + "state.json"});
  for (const std::string& shot : options.Shots) {
    size_t colon = shot.find(':');
    // The folder goes in after the colon: "40:menu.png" with folder "/t/" becomes
    // "40:/t/menu.png".
    args.insert(args.end(), {"--screenshot", shot.substr(0, colon + 1) + folder + shot.substr(colon + 1)});
  }
  args.insert(args.end(), options.Extra.begin(), options.Extra.end());
  // A dump left by an earlier run in the folder is never read as this one's.
  std::remove((folder + "state.json").c_str());
  GameRun run = RunGame(folder, args);
  if (options.DumpState) run.Dump = ReadDump(folder + "state.json");
  return run;
}

GameEnd RunToEnd(const std::string& folder, const GameLaunch& launch) {
  BackgroundGame game = StartGame(folder, launch);
  return WaitForGame(game);
}

bool WaitForMainLoop(const std::string& folder) {
  auto unpacked = [](const std::string& name) {
    return name.ends_with(".png") || name.ends_with(".bmp") || name.ends_with(".wav");
  };
  // 1500 tries with 10 ms sleeps give the game at least 15 seconds before the answer is false.
  for (int i = 0; i < 1500; ++i) {
    std::vector<std::string> names = FolderNames(folder);
    if (ReadFile(folder + "debug.txt").find("Loading Missions...") != std::string::npos &&
        std::none_of(names.begin(), names.end(), unpacked))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}
