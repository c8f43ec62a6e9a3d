// One full modern-game frame of the player side drawn offscreen: backdrop,
// chopper, all 16 bombs, all 16 blasts and the head-up display.
// Run after a build: bench/bench_world_frame (draws the built pictures).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/loop.h"
#include "core/state.h"
#include "graphics/display.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "program/startup.h"
#include "support.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/hud.h"
#include "world/level.h"

namespace fs = std::filesystem;

namespace {

void SetUpDisplay() {
  std::string folder = ExtractGameArt();
  OpenBenchDisplay(folder);
  RemoveGameArt(folder);
}

// A busy moment: flying mid-strip, paused off, every bomb and blast slot in use.
void SetUpBusyGame() {
  SetUpBusyFlight();
  for (int i = 0; i < 16; ++i) {
    Bombs[i] = BombRec{true, static_cast<int16_t>(1000 + 30 * i), static_cast<int16_t>(150 + 10 * i), 0, 32};
    Blasts[i] = BlastRec{true, static_cast<int16_t>(980 + 40 * i), 384, static_cast<int16_t>(64 * (i % 8))};
  }
}

void DrawWorldFrame() {
  PrepareFrame();
  UpdateCamera();
  UpdateChopper();
  DrawBackground();
  DrawChopper();
  UpdateBombs();
  DrawBlasts();
  DrawHud();
}

// The frame is drawn into the back buffer but not presented, so the figure
// is the cost of the world's own drawing and logic.
void FullWorldFrame(benchmark::State& state) {
  SetUpBusyGame();
  for (auto _ : state) DrawWorldFrame();
}
BENCHMARK(FullWorldFrame)->Unit(benchmark::kMicrosecond);

// The same routines with the display released, so every drawing call is
// the recorder-less no-op: what the game rules alone cost per frame.
void WorldLogicOnly(benchmark::State& state) {
  if (DisplayReady()) ReleaseD3D();
  SetUpBusyGame();
  for (auto _ : state) {
    DrawWorldFrame();
    StepBlasts();
    for (BlastRec& blast : Blasts) blast.Active = true;
    benchmark::DoNotOptimize(Bombs);
  }
}
BENCHMARK(WorldLogicOnly)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SetUpDisplay();
  benchmark::RunSpecifiedBenchmarks();
  if (DisplayReady()) ReleaseD3D();
  benchmark::Shutdown();
  return 0;
}
