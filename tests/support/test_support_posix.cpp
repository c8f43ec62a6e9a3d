// The POSIX forms of the test helpers: the shell runs the game, and the
// process's file-size limit stands in for a full disk.
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>

#include "test_support.h"

// Caps how long a file this process may write, and runs the game through the shell to collect its
// exit code and output. The constructor keeps the old soft limit in Saved for the destructor to
// put back, so nested caps must end in reverse order. SIGXFSZ is ignored because its default
// action would kill the process instead of letting the write fail.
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
    // A single-quoted shell string cannot contain a quote, so it is closed, an escaped quote
    // added, and reopened: a'b becomes 'a'\''b'.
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

