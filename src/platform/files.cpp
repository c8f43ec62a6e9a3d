// The game's files alike on every system: the temporaries a run cut off in
// the middle of replacing a file left behind, and the room a folder's path
// leaves for the names the game makes in it.
#include "platform/files.h"

#include <algorithm>

#include "platform/system.h"

namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() && text.size() <= 10 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A name TemporaryName gave, whose process is gone (a live one may still be
// writing it); base is the name of the file it was to replace.
bool IsLeftoverTemporary(const std::string& name, std::string& base) {
  const std::string suffix = ".tmp";
  if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  std::string stem = name.substr(0, name.size() - suffix.size());
  size_t dash = stem.find_last_of('-');
  if (dash == std::string::npos || !AllDigits(stem.substr(dash + 1))) return false;
  size_t dot = stem.find_last_of('.', dash);
  if (dot == std::string::npos || dot == 0 || !AllDigits(stem.substr(dot + 1, dash - dot - 1))) return false;
  long long pid = std::stoll(stem.substr(dot + 1, dash - dot - 1));
  if (pid <= 0 || ProcessMayBeWriting(pid)) return false;
  base = stem.substr(0, dot);
  return true;
}

}  // namespace

void RemoveLeftoverTemporaries(const std::string& path) {
  size_t slash = path.find_last_of(FolderSeparators());
  std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  std::string name = path.substr(slash + 1);
  for (const std::string& leftover : ListFiles(folder, TemporaryName(name, "*", "*"))) {
    std::string base;
    if (IsLeftoverTemporary(leftover, base) && SameFileName(base, name)) DeleteFile(folder + leftover);
  }
}

void RemoveLeftoverTemporariesOf(const std::string& folder, const std::vector<std::string>& extensions) {
  for (const std::string& leftover : ListFiles(folder, "*.tmp")) {
    std::string base;
    if (!IsLeftoverTemporary(leftover, base)) continue;
    for (const std::string& extension : extensions)
      if (base.size() > extension.size() && MatchesWildcard(base, "*" + extension)) {
        DeleteFile(WithSlash(folder) + leftover);
        break;
      }
  }
}

bool FolderPathFits(const std::string& folder, std::string* failure) {
  // A member name of an archive fills at most 64 bytes; its temporary adds
  // a dot, the process and counter numbers (ten digits each at most), a
  // dash and ".tmp".
  constexpr size_t kLongestName = 64 + 26;
  PathLengthRec path = FolderPathLength(folder);
  if (path.Length + kLongestName <= path.Limit) return true;
  return Fail(failure, "its path is " + std::to_string(path.Length) + " " + path.Unit +
                           " long, and the names of the game's files and their temporary copies in it would be "
                           "longer than the " + std::to_string(path.Limit) + " " + path.Unit +
                           " the system allows for a path");
}
