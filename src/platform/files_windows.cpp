// The game's files over the Win32 calls, named in UTF-8 and opened by their
// wide names: a link (a symbolic link or junction) is opened as itself and
// refused, never followed; a file is replaced through a temporary.
#include "platform/windows_api.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/system.h"

namespace {

bool FailError(std::string* failure, DWORD error) {
  if (error == ERROR_ACCESS_DENIED) return Fail(failure, "Permission denied");
  if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return Fail(failure, "No space left on device");
  return Fail(failure, ErrorText(error));
}

std::string KindOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return "is a link, not a file";
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a folder, not a file";
  return "is not a plain file";
}

bool IsPlainFile(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

// A file handle the caller owns; an open handle is checked to be a plain
// file on a disk (not a link, folder, pipe or device) before it is used.
HANDLE OpenEntry(const std::string& path, DWORD access, DWORD disposition, DWORD flags, std::string* failure) {
  HANDLE file = CreateFileW(WideText(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    DWORD attributes = GetFileAttributesW(WideText(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !IsPlainFile(attributes)) Fail(failure, KindOf(attributes));
    else FailError(failure, error);
    return INVALID_HANDLE_VALUE;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    Fail(failure, "is a pipe or device, not a file");
    return INVALID_HANDLE_VALUE;
  }
  if (!GetFileInformationByHandle(file, &info) || !IsPlainFile(info.dwFileAttributes)) {
    CloseHandle(file);
    Fail(failure, KindOf(info.dwFileAttributes));
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// Never more than most bytes: a whole read refuses a larger file by its
// size before reading, a read of the start stops there.
bool ReadOpened(const std::string& path, DWORD flags, std::string& bytes, size_t most, bool whole,
                std::string* failure) {
  HANDLE file = OpenEntry(path, GENERIC_READ, OPEN_EXISTING, flags, failure);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  if (whole && GetFileSizeEx(file, &size) && static_cast<uint64_t>(size.QuadPart) > most) {
    CloseHandle(file);
    return Fail(failure, TooLarge(size.QuadPart, most));
  }
  bytes.clear();
  // One byte past the limit tells a file that grew while it was read.
  size_t wanted = whole ? most + 1 : most;
  char buffer[65536];
  while (bytes.size() < wanted) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, DWORD(std::min(sizeof buffer, wanted - bytes.size())), &got, nullptr)) {
      DWORD error = GetLastError();
      CloseHandle(file);
      return FailError(failure, error);
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  if (bytes.size() > most) {
    bytes.clear();
    return Fail(failure, TooLarge(int64_t(most) + 1, most));
  }
  return true;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = DWORD(std::min<size_t>(bytes.size() - done, 1u << 30)), wrote = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr)) return false;
    if (wrote == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    done += wrote;
  }
  return true;
}

// A process that may not be opened is someone else's, and running.
bool ProcessRunning(DWORD pid) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
  bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

// Created new (an entry of that name, a link included, moves the game on
// to the next name), so nothing planted can redirect the bytes.
HANDLE CreateTemporary(const std::string& path, std::string& temporary, std::string* failure) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryName(path, std::to_string(GetCurrentProcessId()), std::to_string(counter++));
    HANDLE file = CreateFileW(WideText(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      FailError(failure, error);
      return INVALID_HANDLE_VALUE;
    }
  }
  Fail(failure, "no free name for a temporary file");
  return INVALID_HANDLE_VALUE;
}

bool WriteByRename(const std::string& path, const std::string& bytes, bool durable, std::string* failure) {
  std::string temporary;
  HANDLE file = CreateTemporary(path, temporary, failure);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = WriteAll(file, bytes) && (!durable || FlushFileBuffers(file));
  DWORD error = GetLastError();
  CloseHandle(file);
  // Renaming replaces a link or file standing at path, never writing
  // through it; a folder there refuses.
  DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  bool folderThere = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                     !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  if (written && !folderThere &&
      MoveFileExW(WideText(temporary).c_str(), WideText(path).c_str(),
                  MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0)))
    return true;
  if (written) error = GetLastError();
  DeleteFileW(WideText(temporary).c_str());
  if (folderThere) return Fail(failure, "is a folder, not a file");
  return FailError(failure, error);
}

}  // namespace

const char* FolderSeparators() { return "/\\"; }

bool ProcessMayBeWriting(long long pid) {
  return pid == GetCurrentProcessId() || (pid <= UINT32_MAX && ProcessRunning(DWORD(pid)));
}

// The same name without regard to case, as Windows compares names.
bool SameFileName(const std::string& a, const std::string& b) { return MatchesWildcard(a, b); }

// Without a long-path manifest and the system's consent, a path holds at
// most MAX_PATH UTF-16 units with its terminating zero, counted on the
// full path a relative one stands for.
PathLengthRec FolderPathLength(const std::string& folder) {
  std::wstring wide = WideText(WithSlash(folder.empty() ? "." : folder));
  std::wstring full(32768, L'\0');
  DWORD length = GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
  return {length > 0 && length < full.size() ? length : wide.size(), MAX_PATH - 1, "characters"};
}

bool FileExists(const std::string& path) { return IsPlainFile(GetFileAttributesW(WideText(path).c_str())); }

bool EntryExists(const std::string& path) {
  return GetFileAttributesW(WideText(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool DeleteFile(const std::string& path) {
  DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  // A link to a folder is removed as a folder entry; a real folder never.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && RemoveDirectoryW(WideText(path).c_str());
  return DeleteFileW(WideText(path).c_str());
}

bool ReadFileContents(const std::string& path, std::string& bytes, size_t mostBytes, std::string* failure) {
  return ReadOpened(path, FILE_FLAG_OPEN_REPARSE_POINT, bytes, mostBytes, true, failure);
}

bool ReadChosenFile(const std::string& path, std::string& bytes, size_t mostBytes, std::string* failure) {
  return ReadOpened(path, 0, bytes, mostBytes, true, failure);
}

bool ReadFileStart(const std::string& path, std::string& bytes, size_t count, std::string* failure) {
  return ReadOpened(path, FILE_FLAG_OPEN_REPARSE_POINT, bytes, count, false, failure);
}

bool RegularFileSize(const std::string& path, int64_t& size) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(WideText(path).c_str(), GetFileExInfoStandard, &info) ||
      !IsPlainFile(info.dwFileAttributes))
    return false;
  size = (int64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return true;
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* failure) {
  return WriteByRename(path, bytes, true, failure);
}

bool WriteScratchFile(const std::string& path, const std::string& bytes, std::string* failure) {
  return WriteByRename(path, bytes, false, failure);
}

bool AppendToFile(const std::string& path, const std::string& bytes, std::string* failure) {
  HANDLE file = OpenEntry(path, FILE_APPEND_DATA, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, failure);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  GetFileInformationByHandle(file, &info);
  // A second name means someone linked the file in from elsewhere; the
  // game's own files only ever have the one it gave them.
  if (info.nNumberOfLinks > 1) {
    CloseHandle(file);
    return Fail(failure, "has a second name elsewhere (a hard link)");
  }
  bool ok = WriteAll(file, bytes);
  DWORD error = GetLastError();
  CloseHandle(file);
  return ok || FailError(failure, error);
}

bool MakeFolder(const std::string& path, std::string* failure) {
  DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    return folder || Fail(failure, KindOf(attributes));
  }
  if (CreateDirectoryW(WideText(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
  return FailError(failure, GetLastError());
}

// Windows grants writing by the folder's access list, which only trying
// tells: a file that the system deletes as it is closed leaves nothing.
bool FolderWritable(const std::string& folder, std::string* failure) {
  std::string path = folder.empty() ? "." : folder;
  DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FailError(failure, GetLastError());
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Fail(failure, "is not a folder");
  std::string probe = WithSlash(path) + ".skyrattler-write-" + std::to_string(GetCurrentProcessId()) + ".tmp";
  HANDLE file = CreateFileW(WideText(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FailError(failure, GetLastError());
  CloseHandle(file);
  return true;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::string base = WithSlash(folder.empty() ? "." : folder);
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(WideText(base + "*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!IsPlainFile(found.dwFileAttributes)) continue;
    std::string name = Utf8Text(found.cFileName);
    if (MatchesWildcard(name, pattern)) names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}
