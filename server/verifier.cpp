// One verifier run: a private folder with the replay in it, a child in its
// own process group with CPU, memory, file and output limits, killed at the
// wall-clock deadline, and its folder removed afterwards.
#include "verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Soft and hard limit are the same, so an unprivileged program cannot raise its own limit again.
void Limit(int resource, rlim_t value) {
  rlimit limit{value, value};
  setrlimit(resource, &limit);
}

// Only async-signal-safe calls between fork and exec: the server has threads.
[[noreturn]] void StartChild(const VerifierLimits& limits, const char* folder, char* const* argv, char* const* envp,
                             int outFd) {
  // The child leads its own group, so that kill(-pid) also reaches processes it starts.
  setpgid(0, 0);
  // If the thread that forked it dies, the kernel kills the child, so a server that crashes leaves
  // no verifier running.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  int devNull = open("/dev/null", O_RDWR);
  dup2(devNull, 0);
  dup2(outFd, 1);
  dup2(devNull, 2);
  // Sockets and store connections of the server must not reach the verifier. The pipe stays open
  // as descriptor 1.
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  Limit(RLIMIT_CPU, rlim_t(limits.CpuSeconds));
  Limit(RLIMIT_AS, rlim_t(limits.MemoryMegabytes) << 20);
  Limit(RLIMIT_FSIZE, rlim_t(16) << 20);
  Limit(RLIMIT_CORE, 0);
  // Exit status 127, here and after execve, tells VerifyWithProgram that the verifier never
  // started.
  if (chdir(folder) != 0) _exit(127);
  execve(argv[0], argv, envp);
  _exit(127);
}

// Reads what the child prints until it closes its output, prints too much
// or runs out of time; false when it had to be stopped.
bool ReadOutput(int fd, const VerifierLimits& limits, Clock::time_point deadline, std::string& output) {
  char buffer[4096];
  while (true) {
    // Worked out anew each turn, so output that trickles in cannot push the deadline back.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, int(left)) <= 0) continue;
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) return errno == EINTR;
    output.append(buffer, size_t(got));
    // The output that went over the limit is kept, since the caller tells "too much" from "too
    // long" by its size.
    if (output.size() > limits.MostOutputBytes) return false;
  }
}

int WaitUntil(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  // Looks every 2 ms, as waitpid has no timeout of its own. After a kill the second waitpid still
  // has to collect the child, or it would stay as a zombie. An end by signal gives -1.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(2000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `Final` stays false, so the worker puts the submission back in the queue instead of refusing it.
VerdictRec NotRun() {
  VerdictRec verdict;
  verdict.Reason = "the verifier could not be started";
  return verdict;
}

}  // namespace

VerdictRec VerifyWithProgram(const VerifierLimits& limits, const std::string& replay) {
  std::string pattern = limits.WorkRoot + "/skyrattler-verify-XXXXXX";
  std::vector<char> folder(pattern.begin(), pattern.end());
  folder.push_back('\0');
  if (!mkdtemp(folder.data())) return NotRun();
  std::string file = std::string(folder.data()) + "/submitted.replay";
  {
    // The block closes the stream, and so writes out its buffer, before the child opens the file.
    std::ofstream out(file, std::ios::binary);
    out.write(replay.data(), std::streamsize(replay.size()));
    if (!out) {
      std::filesystem::remove_all(folder.data());
      return NotRun();
    }
  }
  // All strings and arrays for execve are built before the fork, because the child may not
  // allocate memory.
  std::string program = limits.Program, verify = "--verify", dataDir = "--data-dir", packs = limits.Packs;
  char* withPacks[] = {program.data(), verify.data(), file.data(), dataDir.data(), packs.data(), nullptr};
  char* withoutPacks[] = {program.data(), verify.data(), file.data(), nullptr};
  char** argv = packs.empty() ? withoutPacks : withPacks;
  std::string env1 = "SDL_AUDIODRIVER=dummy", env2 = "SDL_VIDEODRIVER=dummy", env3 = "HOME=" + std::string(folder.data());
  char* envp[] = {env1.data(), env2.data(), env3.data(), nullptr};
  int pipeFds[2];
  // Close-on-exec keeps a verifier that another worker starts at the same moment from holding this
  // pipe open.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    std::filesystem::remove_all(folder.data());
    return NotRun();
  }
  // One deadline covers both reading and waiting, so the two together cannot take twice the wall
  // time.
  auto deadline = Clock::now() + std::chrono::seconds(limits.WallSeconds);
  pid_t pid = fork();
  if (pid == 0) StartChild(limits, folder.data(), argv, envp, pipeFds[1]);
  // While the server held its own copy of the write end, ReadOutput would never see the end of the
  // output.
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    std::filesystem::remove_all(folder.data());
    return NotRun();
  }
  std::string output;
  bool finished = ReadOutput(pipeFds[0], limits, deadline, output);
  close(pipeFds[0]);
  if (!finished) kill(-pid, SIGKILL);
  int status = WaitUntil(pid, deadline);
  std::error_code ec;
  std::filesystem::remove_all(folder.data(), ec);
  // Comes before the other outcomes, since a failed start says nothing about the replay.
  if (status == 127) return NotRun();
  if (!finished) {
    VerdictRec verdict;
    verdict.Final = true;
    verdict.Reason = output.size() > limits.MostOutputBytes ? "the verifier printed too much" : "the replay took too long to verify";
    return verdict;
  }
  // A verifier killed at its CPU limit before printing arrives here with status -1 and empty
  // output, and ReadVerdict refuses the replay.
  return ReadVerdict(status, output);
}
