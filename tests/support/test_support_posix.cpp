// The POSIX forms of the test helpers: the shell runs the game, and the
// process's file-size limit stands in for a full disk.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "test_support.h"

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  // By default a write past the limit kills the process with this signal; ignored, the write fails
  // with an error the code can handle. The signal stays ignored after the limit is lifted.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  Saved = limit.rlim_cur;
  // Only the soft limit moves. The hard one stays, so the destructor may raise the soft limit
  // again without privileges.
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

// Single quotes keep the shell from expanding anything. A quote inside closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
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
  // These files land beside the folder, not in it, and the next run from a sibling folder
  // overwrites them, so they are read before returning.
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


BackgroundGame StartGame(const std::string& folder, const GameLaunch& launch) {
  static int runs = 0;
  // Made once per process: calling MakeTempFolder again would delete the output of games still
  // running. The counter keeps each game's files apart.
  static std::string output = MakeTempFolder("background-output");
  std::vector<std::string> argv = {launch.Exe.empty() ? SKYRATTLER_EXE : launch.Exe, "--data-dir", folder,
                                   "--virtual-clock", "16", "--seed", "3"};
  if (launch.Headless) argv.push_back("--headless");
  argv.insert(argv.end(), launch.Args.begin(), launch.Args.end());
  std::string name = output + std::to_string(runs++);
  std::string out = name + ".out", err = name + ".err";
  // Both processes get a copy of run after the fork; Pid is 0 in the child and the child's id in
  // the parent.
  BackgroundGame run{fork(), std::chrono::steady_clock::now(), out, err};
  if (run.Pid == 0) {
    freopen(out.c_str(), "w", stdout);
    freopen(err.c_str(), "w", stderr);
    freopen("/dev/null", "r", stdin);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Applied after the dummy drivers, so that a test's own values win.
    for (const auto& [variable, value] : launch.Env)
      if (value.empty()) unsetenv(variable.c_str());
      else setenv(variable.c_str(), value.c_str(), 1);
    if (launch.MemoryLimit > 0) {
      rlimit limit{launch.MemoryLimit, launch.MemoryLimit};
      setrlimit(RLIMIT_AS, &limit);
    }
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    // Reached only when execv fails. _exit skips the test program's exit handlers and does not
    // flush its copied output buffers a second time.
    _exit(127);
  }
  return run;
}

GameEnd WaitForGame(BackgroundGame& run, double limit) {
  GameEnd ended;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(run.Pid, &status, WNOHANG);
    ended.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.Start).count();
    if (done == run.Pid) break;
    if (ended.Seconds > limit) {
      // Past the limit the game is killed and then waited for, so no zombie stays behind; ExitCode
      // keeps its -1.
      kill(run.Pid, SIGKILL);
      waitpid(run.Pid, &status, 0);
      ended.Stdout = ReadFile(run.Out);
      ended.Stderr = ReadFile(run.Err);
      return ended;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ended.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ended.Stdout = ReadFile(run.Out);
  ended.Stderr = ReadFile(run.Err);
  return ended;
}
