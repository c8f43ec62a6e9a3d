// Fuzzing the archive reader: any bytes at all, unpacked as "graphics.qpk"
// would be, must end in a message or in files inside the target folder,
// never in a crash, a hang or a file anywhere else.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "log/log.h"
#include "platform/system.h"
#include "program/archive.h"

namespace fs = std::filesystem;

namespace {

fs::path root;
fs::path target;

void RemoveRoot() {
  std::error_code ec;
  fs::remove_all(root, ec);
}

void Setup() {
  root = fs::temp_directory_path() / ("skyrattler-fuzz-archive-" + std::to_string(::getpid()));
  target = root / "game";
  fs::remove_all(root);
  fs::create_directories(target);
  ConfigureSystem(target.string(), 1, true);
  // Messages go to a log in the target folder, cleared with it after each run.
  AppFolder = target.string() + "/";
  std::atexit(RemoveRoot);
}

// Anything beside the archive and the target folder, or any folder inside
// the target, was written where no member may go.
void CheckNothingEscaped() {
  for (const auto& entry : fs::directory_iterator(root)) {
    std::string name = entry.path().filename().string();
    if (name != "in.qpk" && name != "game") {
      std::fprintf(stderr, "archive wrote outside its folder: %s\n", entry.path().c_str());
      std::abort();
    }
  }
  for (const auto& entry : fs::directory_iterator(target)) {
    if (!entry.is_regular_file() || entry.is_symlink()) {
      std::fprintf(stderr, "archive made something other than a file: %s\n", entry.path().c_str());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (root.empty()) Setup();
  {
    std::ofstream out(root / "in.qpk", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ExtractBRF((root / "in.qpk").string(), target.string(), ArchiveKey);
  CheckNothingEscaped();
  ExtractedFiles.clear();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(target)) fs::remove_all(entry.path(), ec);
  return 0;
}
