// Any bytes at all typed into the console, one command per line: a command
// never ends the program, the history keeps its 61 lines with the newest
// position empty, and the gravity stays a finite number.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/state.h"
#include "log/log.h"
#include "platform/system.h"
#include "screens/console.h"

namespace fs = std::filesystem;

namespace {

fs::path folder;

void RemoveFolder() {
  std::error_code ec;
  fs::remove_all(folder, ec);
}

void Setup() {
  folder = fs::temp_directory_path() / ("skyrattler-fuzz-console-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  ConfigureSystem(folder.string(), 1, true);
  AppFolder = folder.string() + "/";
  std::atexit(RemoveFolder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (folder.empty()) Setup();
  // Each input starts from the state of a fresh run; the log starts empty.
  std::error_code ec;
  fs::remove(folder / "debug.txt", ec);
  CheatsUnlocked = false;
  Gravity = 0.5;
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    ValidateConsoleInput(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!ConsoleLines[60].empty() || !std::isfinite(Gravity)) std::abort();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return 0;
}
