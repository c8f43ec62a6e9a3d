// The game's file names are UTF-8 everywhere. A path built from a plain
// string is read in the system's code page on Windows, which cannot name
// every folder (one named with "ü"); built from UTF-8 it names any, and on
// the desktop and the page it is the same bytes.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path FilePath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
