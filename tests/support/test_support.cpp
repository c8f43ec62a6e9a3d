#include "test_support.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string MakeTempFolder(const std::string& name) {
  fs::path base = fs::temp_directory_path() / ("skyrattler-test-" + std::to_string(::getpid()));
  fs::path folder = base / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder.string() + "/";
}

std::string ReadFile(const std::string& path) {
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
    fs::copy_file(from, fs::path(folder) / name, fs::copy_options::overwrite_existing, ec);
    if (ec) ok = false;
  }
  return ok;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  Saved = limit.rlim_cur;
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = Saved;
  setrlimit(RLIMIT_FSIZE, &limit);
}

namespace {

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

}  // namespace

GameRun RunGame(const std::string& folder, const std::vector<std::string>& args) {
  std::string outFile = folder + ".." + "/run-stdout.txt";
  std::string errFile = folder + ".." + "/run-stderr.txt";
  std::string command = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + Quote(SKYRATTLER_EXE) +
                        " --headless --data-dir " + Quote(folder);
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " >" + Quote(outFile) + " 2>" + Quote(errFile) + " </dev/null";
  GameRun run;
  int status = std::system(command.c_str());
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Stdout = ReadFile(outFile);
  run.Stderr = ReadFile(errFile);
  return run;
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
    args.insert(args.end(), {"--screenshot", shot.substr(0, colon + 1) + folder + shot.substr(colon + 1)});
  }
  args.insert(args.end(), options.Extra.begin(), options.Extra.end());
  // A dump left by an earlier run in the folder is never read as this one's.
  std::remove((folder + "state.json").c_str());
  GameRun run = RunGame(folder, args);
  if (options.DumpState) run.Dump = ReadDump(folder + "state.json");
  return run;
}
