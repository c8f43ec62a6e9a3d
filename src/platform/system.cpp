// Clock, pauses, cursor, message boxes and files, over SDL and the C++ library.
#include "platform/system.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

std::string dataFolder;
uint32_t clockStep = 0;
uint32_t virtualNow = 0;
bool headlessRun = false;

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

void ConfigureSystem(const std::string& folder, uint32_t virtualClockStep, bool headless) {
  dataFolder = folder.empty() ? std::string() : WithSlash(folder);
  clockStep = virtualClockStep;
  virtualNow = 0;
  headlessRun = headless;
}

bool IsHeadless() { return headlessRun; }
bool UsesVirtualClock() { return clockStep != 0; }

uint32_t GetTickCount() {
  if (clockStep != 0) return virtualNow;
  return SDL_GetTicks();
}

void Sleep(uint32_t milliseconds) {
  if (clockStep != 0) {
    virtualNow += milliseconds;
    return;
  }
  SDL_Delay(milliseconds);
}

void AdvanceVirtualClock() {
  if (clockStep != 0) virtualNow += clockStep;
}

void ShowCursor(bool visible) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void MessageBox(const std::string& text, const std::string& title, MessageIcon icon) {
  if (headlessRun || !SDL_WasInit(SDL_INIT_VIDEO)) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "%s: %s\n", title.c_str(), line.c_str());
    std::fflush(stderr);
    if (headlessRun) return;
  }
  Uint32 flags = icon == MessageIcon::Critical ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), nullptr);
}

std::string ProgramFolder() {
  if (!dataFolder.empty()) return dataFolder;
  char* base = SDL_GetBasePath();
  std::string folder = base ? base : "./";
  SDL_free(base);
  return WithSlash(folder);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool DeleteFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

// Read in blocks, not a character at a time: start-up reads the archives,
// every picture and the font files through here.
bool ReadFileContents(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.clear();
  char block[65536];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, size_t(in.gcount()));
  return !in.bad();
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fflush(file) == 0 && written;
  written = fsync(fileno(file)) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

bool MatchesWildcard(const std::string& name, const std::string& pattern) {
  // Iterative '*' matching with one back-tracking point, as directory
  // searches do it; letters compare without regard to case.
  size_t n = 0, p = 0, star = std::string::npos, resume = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (MatchesWildcard(name, pattern)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}
