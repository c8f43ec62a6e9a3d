// The fake verifier's "replay" files, written by the tests and read by the
// fixture: "FAKEREPLAY" then key=value lines.
#pragma once

#include <cstdint>
#include <map>
#include <string>

inline const char* kFakeFigures[] = {"mode", "difficulty", "pack", "score", "name", "passes"};

inline std::string FakeReplaySum(std::map<std::string, std::string>& f) {
  uint64_t hash = 14695981039346656037ull;
  for (const char* key : kFakeFigures)
    for (char ch : f[key] + "\n") hash = (hash ^ uint8_t(ch)) * 1099511628211ull;
  return std::to_string(hash);
}

inline bool ParseFakeReplay(const std::string& bytes, std::map<std::string, std::string>& f) {
  if (bytes.rfind("FAKEREPLAY\n", 0) != 0) return false;
  size_t at = 11;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) return false;
    std::string line = bytes.substr(at, end - at);
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    f[line.substr(0, eq)] = line.substr(eq + 1);
    at = end + 1;
  }
  return true;
}

// A sealed replay of these figures; `extra` lines (already "k=v\n") follow.
inline std::string FakeReplay(std::map<std::string, std::string> f, const std::string& extra = "") {
  std::string bytes = "FAKEREPLAY\n";
  for (const char* key : kFakeFigures) bytes += std::string(key) + "=" + f[key] + "\n";
  return bytes + "sum=" + FakeReplaySum(f) + "\n" + extra;
}
