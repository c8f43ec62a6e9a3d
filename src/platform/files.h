// What the game's files do alike on every system (files.cpp: which
// temporaries a cut-off run left, and whether a folder leaves room for the
// game's names), over the few facts that each system's form of the files
// (files_posix.cpp, files_windows.cpp) tells of itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Told by each system's form:
// The characters that end a folder's name in a path.
const char* FolderSeparators();
// Whether the process numbered pid may still be writing its temporaries:
// this process, one still running, or one the game may not look at.
bool ProcessMayBeWriting(long long pid);
// Whether two names in one folder name the same file, as the system
// compares names.
bool SameFileName(const std::string& a, const std::string& b);
// How long folder's path is, with a separator at its end, as the system
// counts it against its limit on a path; that limit; and what both count.
struct PathLengthRec {
  size_t Length = 0;
  size_t Limit = 0;
  const char* Unit = "bytes";
};
PathLengthRec FolderPathLength(const std::string& folder);

// Used by the forms as well:
// Hands why to the caller that asked for it, and fails.
inline bool Fail(std::string* failure, const std::string& why) {
  if (failure) *failure = why;
  return false;
}

inline std::string WithSlash(std::string folder) {
  if (folder.empty() || std::string(FolderSeparators()).find(folder.back()) == std::string::npos) folder += '/';
  return folder;
}

inline std::string TooLarge(int64_t size, size_t most) {
  return "is " + std::to_string(size) + " bytes long, more than the " + std::to_string(most) +
         " bytes the game reads from such a file";
}

// The name of the temporary that replaces path: the process's number and
// its count of temporaries so far make the name that process's alone.
inline std::string TemporaryName(const std::string& path, const std::string& pid, const std::string& count) {
  return path + "." + pid + "-" + count + ".tmp";
}
