// The game's files over the Win32 calls, named in UTF-8 and opened by their
// wide names: a link (a symbolic link or junction) is opened as itself and
// refused, never followed; a file is replaced through a temporary.
#include "platform/windows_api.h"

#include <algorithm>
#include <string>

#include "platform/system.h"

namespace {

bool Fail(std::string* failure, const std::string& why) {
  if (failure) *failure = why;
  return false;
}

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

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash);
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

bool ReadOpened(const std::string& path, DWORD flags, std::string& bytes, std::string* failure) {
  HANDLE file = OpenEntry(path, GENERIC_READ, OPEN_EXISTING, flags, failure);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      DWORD error = GetLastError();
      CloseHandle(file);
      return FailError(failure, error);
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  CloseHandle(file);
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

std::string TemporaryName(const std::string& path, const std::string& pid, const std::string& count) {
  return path + "." + pid + "-" + count + ".tmp";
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

bool ReadFileContents(const std::string& path, std::string& bytes, std::string* failure) {
  return ReadOpened(path, FILE_FLAG_OPEN_REPARSE_POINT, bytes, failure);
}

bool ReadChosenFile(const std::string& path, std::string& bytes, std::string* failure) {
  return ReadOpened(path, 0, bytes, failure);
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* failure) {
  return WriteByRename(path, bytes, true, failure);
}

void RemoveLeftoverTemporaries(const std::string& path) {
  std::string folder = FolderOf(path);
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  for (const std::string& leftover : ListFiles(folder + "/", TemporaryName(name, "*", "*")))
    DeleteFile(folder + "/" + leftover);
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

// Windows grants writing by the folder's access list, which only trying
// tells: a file that the system deletes as it is closed leaves nothing.
bool FolderWritable(const std::string& folder, std::string* failure) {
  std::string path = folder.empty() ? "." : folder;
  DWORD attributes = GetFileAttributesW(WideText(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FailError(failure, GetLastError());
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return Fail(failure, "is not a folder");
  std::string probe = path + (path.back() == '/' || path.back() == '\\' ? "" : "/") + ".skyrattler-write-" +
                      std::to_string(GetCurrentProcessId()) + ".tmp";
  HANDLE file = CreateFileW(WideText(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FailError(failure, GetLastError());
  CloseHandle(file);
  return true;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::string base = folder.empty() ? "./" : folder;
  if (base.back() != '/' && base.back() != '\\') base += '/';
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
