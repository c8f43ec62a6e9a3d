/*
 * Prepares what the benchmarks draw: pictures unpacked into a folder of their own, a headless
 * display loaded from it, and a fixed game state. The folder ExtractGameArt returns goes to
 * OpenBenchDisplay and finally to RemoveGameArt. SetUpBusyFlight works on the game's globals alone
 * and takes no folder.
 */
#include "support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/loop.h"
#include "core/state.h"
#include "graphics/display.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "platform/system.h"
#include "program/archive.h"
#include "program/startup.h"
#include "screens/newgame.h"
#include "world/chopper.h"
#include "world/level.h"

namespace fs = std::filesystem;

std::string ExtractGameArt() {
  // The process id keeps benchmarks running at the same time out of each other's folder.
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
  // LoadGraphics takes no folder, so this must be set before it.
  AppFolder = folder;
  SetDisplayOptions({.Headless = true});
  Initalize_D3D(1, 640, 480, 1);
  LoadGraphics();
  CreateGameFonts();
}

void SetUpBusyFlight() {
  Screen = ScreenModern;
  // Reset first, so the values below have the last word.
  ResetGameModules();
  FrameToggle = true;
  Score = 12345;
  SoldiersMissed = 4;
  LevelTheme = 1;
  MakeLevelName();
  ChopperY = 200;
  ChopperFlying = true;
  GetReadySoundPlayed = true;
  Gravity = 0.0;  // bombs hang where they are put, so every frame draws the same
}
