// The per-folder lock (an advisory lock on the folder itself) and the
// termination signals, over the POSIX calls.
#include "platform/process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>

#include "platform/parent_death.h"

namespace {

int lockedFolder = -1;
volatile std::sig_atomic_t quitSignalled = 0;

// The signals that end a process unless it handles them: the system's and
// the terminal's requests to stop, a closed pipe, the user signals, the
// timers and the file-size limit. The faults (a bad access, an illegal
// instruction, an abort) are not requests and keep their crash.
constexpr int kQuitSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM,   SIGPIPE, SIGUSR1, SIGUSR2,
                                SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR, SIGSTKFLT};

// A message box may run in a child process of its own, forked by the
// system's box code, which waits for it and cannot be interrupted. The
// child writes its number here (memory shared across the fork), so that a
// quit signal can close the box and the game can go on to its shut-down.
struct BoxChild {
  std::atomic<pid_t> Pid;
  std::atomic<int> Quit;
};
BoxChild* boxChild = nullptr;
bool showingBox = false;

bool IsQuitSignal(int signal) {
  for (int quit : kQuitSignals)
    if (quit == signal) return true;
  return signal >= SIGRTMIN && signal <= SIGRTMAX;
}

void OnQuitSignal(int) {
  quitSignalled = 1;
  if (boxChild == nullptr) return;
  boxChild->Quit = 1;
  pid_t child = boxChild->Pid;
  if (child > 0) ::kill(child, SIGTERM);
}

void RestoreQuitSignals() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!IsQuitSignal(signal)) continue;
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnQuitSignal) std::signal(signal, SIG_DFL);
  }
}

// In every child of the game: the folder's lock is the game's, not the
// child's (a child outliving the game must not keep the folder locked).
// A box's child also dies with the game and ends on a quit signal.
void InForkedChild() {
  if (lockedFolder >= 0) ::close(lockedFolder);
  lockedFolder = -1;
  if (!showingBox || boxChild == nullptr) return;
  RestoreQuitSignals();
  EndWithParent();
  boxChild->Pid = ::getpid();
  if (boxChild->Quit != 0 || ::getppid() == 1) ::_exit(1);
}

void WatchForks() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  void* shared = ::mmap(nullptr, sizeof(BoxChild), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared != MAP_FAILED) boxChild = new (shared) BoxChild{{0}, {0}};
  ::pthread_atfork(nullptr, nullptr, InForkedChild);
}

}  // namespace

FolderLock LockProgramFolder(const std::string& folder, std::string* failure) {
  WatchForks();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (failure) *failure = std::strerror(errno);
    return FolderLock::Unavailable;
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return FolderLock::InUse;
    if (failure) *failure = std::strerror(error);
    return FolderLock::Unavailable;
  }
  // Kept open for the whole run: closing it would drop the lock.
  if (lockedFolder >= 0) ::close(lockedFolder);
  lockedFolder = fd;
  return FolderLock::Taken;
}

void CatchQuitSignals() {
  WatchForks();
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) {
    if (!IsQuitSignal(signal)) continue;
    action.sa_flags = signal == SIGPIPE ? SA_RESTART : SA_RESETHAND | SA_RESTART;
    // A signal the game was started to ignore (nohup's hang-up) stays ignored.
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

bool QuitSignalled() { return quitSignalled != 0; }

// The session's end is SIGHUP or SIGTERM here, which the main loop handles.
void SetSessionEndHandler(void (*)()) {}

void ShowingMessageBox(bool showing) {
  showingBox = showing;
  if (boxChild == nullptr) return;
  boxChild->Pid = 0;
  // A signal that came before the box: it closes at once.
  boxChild->Quit = quitSignalled;
}
