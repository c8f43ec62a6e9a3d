// Clock, pauses, cursor and message boxes, over SDL; the file services are
// in files_posix.cpp and files_windows.cpp.
#include "platform/system.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/process.h"

namespace {

std::string dataFolder;
uint32_t clockStep = 0;
uint32_t virtualNow = 0;
bool headlessRun = false;
uint32_t (*clockTap)(uint32_t) = nullptr;
bool calendarFixed = false;
int64_t fixedCalendar = 0;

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
  // The game turns SIGINT and SIGTERM into its close request itself (see
  // CatchQuitSignals), the same way with and without a window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool UsesVirtualClock() { return clockStep != 0; }

uint32_t DeviceTickCount() {
  if (clockStep != 0) return virtualNow;
  return SDL_GetTicks();
}

uint32_t GetTickCount() {
  uint32_t reading = DeviceTickCount();
  return clockTap ? clockTap(reading) : reading;
}

void SetClockTap(uint32_t (*tap)(uint32_t reading)) { clockTap = tap; }

int64_t CalendarSeconds() { return calendarFixed ? fixedCalendar : static_cast<int64_t>(std::time(nullptr)); }

void FixCalendar(int64_t seconds) {
  calendarFixed = true;
  fixedCalendar = seconds;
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

std::string MessageLine(const std::string& text) {
  std::string line = text;
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

void MessageBox(const std::string& text, const std::string& title, MessageIcon icon) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), MessageLine(text).c_str());
  std::fflush(stderr);
  if (headlessRun) return;
  // A desktop without a helper program for boxes refuses here; the text is
  // on stderr already.
  Uint32 flags = icon == MessageIcon::Critical ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  ShowingMessageBox(true);
  SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), nullptr);
  ShowingMessageBox(false);
}

std::string ProgramFolder() {
  if (!dataFolder.empty()) return dataFolder;
  char* base = SDL_GetBasePath();
  std::string folder = base ? base : "./";
  SDL_free(base);
  return WithSlash(folder);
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
