// The per-folder lock (an advisory lock on the folder itself) and the
// termination signals, over the POSIX calls.
#include "platform/process.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

int lockedFolder = -1;
volatile std::sig_atomic_t quitSignalled = 0;

void OnQuitSignal(int) { quitSignalled = 1; }

}  // namespace

FolderLock LockProgramFolder(const std::string& folder, std::string* failure) {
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
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool QuitSignalled() { return quitSignalled != 0; }
