// The game's files over the POSIX calls (the desktop and the web page):
// opened without following links, replaced through a temporary.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/browser.h"
#include "platform/files.h"
#include "platform/system.h"

namespace {

bool FailErrno(std::string* failure, int error) {
  // ELOOP is what an open refusing to follow a link reports.
  if (error == ELOOP) return Fail(failure, "is a link, not a file");
  if (error == ENXIO) return Fail(failure, "is a FIFO or device, not a file");
  if (error == EISDIR) return Fail(failure, "is a folder, not a file");
  return Fail(failure, std::strerror(error));
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISLNK(mode)) return "is a link, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a plain file";
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t done = ::write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      if (done == 0) errno = EIO;
      return false;
    }
    data += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

// Opened without following a link and without waiting for a FIFO's other
// end; only a regular file is then read, and never more than most bytes:
// a whole read refuses a larger file by its size before reading, a read of
// the start stops there.
bool ReadOpened(const std::string& path, int flags, std::string& bytes, size_t most, bool whole,
                std::string* failure) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
  if (fd < 0) return FailErrno(failure, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    return FailErrno(failure, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Fail(failure, KindOf(info.st_mode));
  }
  if (whole && static_cast<uint64_t>(info.st_size) > most) {
    ::close(fd);
    return Fail(failure, TooLarge(info.st_size, most));
  }
  bytes.clear();
  // One byte past the limit tells a file that grew while it was read.
  size_t wanted = whole ? most + 1 : most;
  char buffer[65536];
  while (bytes.size() < wanted) {
    ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, wanted - bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      ::close(fd);
      return FailErrno(failure, error);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  if (bytes.size() > most) {
    bytes.clear();
    return Fail(failure, TooLarge(int64_t(most) + 1, most));
  }
  return true;
}

bool FlushFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool flushed = ::fsync(fd) == 0;
  ::close(fd);
  return flushed;
}

// A fresh name beside path that nothing stands at: created exclusively and
// never through a link, so a planted link, FIFO or file of that name only
// moves the game on to the next name.
int CreateTemporary(const std::string& path, std::string& temporary, std::string* failure) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryName(path, std::to_string(::getpid()), std::to_string(counter++));
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      FailErrno(failure, errno);
      return -1;
    }
  }
  Fail(failure, "no free name for a temporary file");
  return -1;
}

bool WriteByRename(const std::string& path, const std::string& bytes, bool durable, std::string* failure) {
  std::string temporary;
  int fd = CreateTemporary(path, temporary, failure);
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes.data(), bytes.size()) && (!durable || ::fsync(fd) == 0);
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) == 0) {
    if (durable) FlushFolder(FolderOf(path));
    return true;
  }
  if (written) error = errno;
  ::unlink(temporary.c_str());
  if (error == EISDIR || error == ENOTEMPTY || error == EEXIST) return Fail(failure, "is a folder, not a file");
  return FailErrno(failure, error);
}

}  // namespace

const char* FolderSeparators() { return "/"; }

bool ProcessMayBeWriting(long long pid) {
  if (pid == ::getpid()) return true;
  // A process of another user answers EPERM, and is running all the same.
  return pid <= INT32_MAX && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

bool SameFileName(const std::string& a, const std::string& b) { return a == b; }

PathLengthRec FolderPathLength(const std::string& folder) {
  long most = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_PATH_MAX);
  return {WithSlash(folder).size(), most > 0 ? static_cast<size_t>(most) - 1 : 4095, "bytes"};
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool EntryExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return false;
  // In a web page the browser's storage forgets its copy too.
  ForgetForNextVisit(path);
  return true;
}

bool ReadFileContents(const std::string& path, std::string& bytes, size_t mostBytes, std::string* failure) {
  return ReadOpened(path, O_NOFOLLOW, bytes, mostBytes, true, failure);
}

bool ReadChosenFile(const std::string& path, std::string& bytes, size_t mostBytes, std::string* failure) {
  return ReadOpened(path, 0, bytes, mostBytes, true, failure);
}

bool ReadFileStart(const std::string& path, std::string& bytes, size_t count, std::string* failure) {
  return ReadOpened(path, O_NOFOLLOW, bytes, count, false, failure);
}

bool RegularFileSize(const std::string& path, int64_t& size) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = info.st_size;
  return true;
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* failure) {
  if (!WriteByRename(path, bytes, true, failure)) return false;
  // In a web page the browser's storage keeps the copy the next visit reads.
  return KeepForNextVisit(path, bytes) || Fail(failure, "the browser's storage did not keep it");
}

bool WriteScratchFile(const std::string& path, const std::string& bytes, std::string* failure) {
  return WriteByRename(path, bytes, false, failure);
}

bool AppendToFile(const std::string& path, const std::string& bytes, std::string* failure) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return FailErrno(failure, errno);
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Fail(failure, KindOf(info.st_mode));
  }
  // A second name means someone linked the file in from elsewhere; the
  // game's own files only ever have the one it gave them.
  if (ok && info.st_nlink > 1) {
    ::close(fd);
    return Fail(failure, "has a second name elsewhere (a hard link)");
  }
  ok = ok && WriteAll(fd, bytes.data(), bytes.size());
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  return ok || FailErrno(failure, error);
}

bool MakeFolder(const std::string& path, std::string* failure) {
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? true : Fail(failure, KindOf(info.st_mode));
  if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  return FailErrno(failure, errno);
}

bool FolderWritable(const std::string& folder, std::string* failure) {
  std::string path = folder.empty() ? "." : folder;
  if (::access(path.c_str(), W_OK | X_OK) == 0) return true;
  return FailErrno(failure, errno);
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->symlink_status(typeError).type() != std::filesystem::file_type::regular) continue;
    std::string name = it->path().filename().string();
    if (MatchesWildcard(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}
