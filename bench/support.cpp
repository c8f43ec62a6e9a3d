#include "support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "graphics/display.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "platform/system.h"
#include "shell/archive.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

std::string ExtractGameArt() {
  fs::path folder = fs::temp_directory_path() / ("skyrattler-bench-art-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::string archive = std::string(SKYRATTLER_BUILD_DIR) + "/graphics.qpk";
  if (!fs::exists(archive)) {
    std::fprintf(stderr, "benchmark: %s is missing; build the game first\n", archive.c_str());
    std::exit(1);
  }
  ConfigureSystem(folder.string(), 16, true);
  ExtractBRF(archive, folder.string(), ArchiveKey);
  return folder.string() + "/";
}

void RemoveGameArt(const std::string& folder) { fs::remove_all(folder); }

void OpenBenchDisplay(const std::string& folder) {
  AppFolder = folder;
  SetDisplayOptions({.Headless = true});
  Initalize_D3D(1, 640, 480, 1);
  LoadGraphics();
  FontTerminal9 = CreateFont("Terminal", 9, false, false, false, false);
  FontTerminal32 = CreateFont("Terminal", 32, false, false, false, false);
  FontArialBlack32 = CreateFont("Arial Black", 32, false, false, false, false);
  FontArialBlack12 = CreateFont("Arial Black", 12, false, false, false, false);
  FontArialBlack28 = CreateFont("Arial Black", 28, false, false, false, false);
  FontArialBlack8 = CreateFont("Arial Black", 8, false, false, false, false);
  FontVerdana8 = CreateFont("Verdana", 8, false, false, false, false);
}
