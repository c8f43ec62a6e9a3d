// The game's drawing path against the cheapest plain-SDL replay of the very
// same frame, screen by screen: the main menu, busy play, the worst frame
// there can be, and classic play. Both draw on the software renderer the
// harness uses. The replay is planned once from what the frame asked the
// render device for: tinted keyed pictures baked into pictures of their
// own, opaque gradients baked into textures, same-coloured fills batched,
// no clear under an opaque cover, and the cheapest SDL call for each: a
// surface blit for every copy at its own size (run-length coded for a
// keyed picture shown as it is), SDL_FillRects for opaque fills, the
// renderer only for what is turned, stretched or blended, each picture told
// only what changes. The game's frame is timed from its clear to its
// present; the state put back before it is the benchmark's, untimed. The
// two pictures are compared before and after the timed frames; when they
// differ by one pixel level the benchmark says so and prints no ratio.
// Run after a build: bench/bench_screens [--save DIR] (writes both
// pictures of each screen as PNG into DIR when asked).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "classic/classic.h"
#include "classic/classic_dump.h"
#include "core/loop.h"
#include "core/state.h"
#include "core/statedump.h"
#include "forces/crates.h"
#include "forces/forces_dump.h"
#include "forces/popups.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"
#include "graphics/display.h"
#include "graphics/gamma.h"
#include "graphics/quadmath.h"
#include "graphics/render_device.h"
#include "graphics/textures.h"
#include "program/startup.h"
#include "replay.h"
#include "screens/classicflow.h"
#include "screens/frontend.h"
#include "screens/modern.h"
#include "screens/newgame.h"
#include "support.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"
#include "world/world_dump.h"

namespace {

// ---------------------------------------------------------------- scenes

// The state a screen's frame starts from, copied back before every frame
// so that moving objects draw the same picture each time: every variable
// the state dump shows of the world, the forces and classic mode, and the
// supplies, score and misses the band draws.
constexpr DumpVariable kSupplies[] = {Variable("Fuel", Fuel), Variable("Ammo", Ammo), Variable("Score", Score),
                                      Variable("SoldiersMissed", SoldiersMissed)};

std::vector<std::span<const DumpVariable>> SceneTables() {
  return {WorldDumpTable(), ForcesDumpTable(), ClassicDumpTable(), kSupplies};
}

struct Snapshot {
  std::vector<KeptValues> Tables;
};

Snapshot Take() {
  Snapshot s;
  for (std::span<const DumpVariable> table : SceneTables()) s.Tables.push_back(KeepVariables(table));
  return s;
}

void Put(const Snapshot& s) {
  std::vector<std::span<const DumpVariable>> tables = SceneTables();
  for (size_t i = 0; i < tables.size(); ++i) PutBackVariables(s.Tables[i], tables[i]);
}

// The level's name is drawn at random; a fixed one keeps the pictures of
// two runs comparable.
void FixLevelName() {
  LevelAdjectiveIndex = 1;
  LevelNounIndex = 2;
}

void SetUpMainMenu() {
  ResetGameModules();
  Screen = ScreenFrontEnd;
  MenuCursor = 0;
}

// A lively moment of a game: a handful of each kind of object on screen.
void SetUpBusyPlay() {
  SetUpBusyFlight();
  FixLevelName();
  UpdateCamera();
  int left = ScrollX;
  for (int i = 0; i < 24; ++i)
    Soldiers[i] = SoldierRec{true, 0, int16_t(left + (i * 83) % 600), 416, int16_t(32 * (i % 4)), 0, 2, 0};
  for (int i = 0; i < 4; ++i) {
    TankRec& t = Tanks[i];
    t.Active = true;
    t.HitPoints = 3;
    t.X = float(left + 40 + 150 * i);
    t.Y = 384;
    t.BulletActive = i % 2 == 0;
    t.BulletX = int16_t(left + 60 + 150 * i);
    t.BulletY = 250;
  }
  for (int i = 0; i < 3; ++i) {
    Crates[i] = CrateRec{true, int16_t(i), int16_t(left + 100 + 170 * i), int16_t(120 + 30 * i)};
    Bombs[i] = BombRec{true, int16_t(left + 200 + 40 * i), int16_t(260 + 20 * i), 0, 32};
  }
  Blasts[0] = BlastRec{true, int16_t(left + 420), 384, 128};
  Popups[0] = PopupRec{int16_t(left + 300), 280, 0.8f, false, true, "+50"};
  Popups[1] = PopupRec{int16_t(left + 480), 300, 0.6f, false, true, "AMMO UP!!"};
  LiveSoldiers = 24;
  LiveTanks = 4;
}

// Everything on the screen at once; bombs hang above the ground forces and
// blasts stand clear of them, so every frame draws the same things.
void SetUpWorstFrame() {
  SetUpBusyFlight();
  FixLevelName();
  UpdateCamera();
  int left = ScrollX;
  for (int i = 0; i < 256; ++i)
    Soldiers[i] = SoldierRec{true, 0, int16_t(left + (i * 37) % 600), 416, int16_t(32 * (i % 4)), 0, 2, 0};
  for (int i = 0; i < 32; ++i) {
    TankRec& t = Tanks[i];
    t.Active = true;
    t.HitPoints = 3;
    t.X = float(left + 18 * i);
    t.Y = 384;
    t.BulletActive = true;
    t.BulletX = int16_t(left + 20 * i);
    t.BulletY = 100;
  }
  for (int i = 0; i < 16; ++i) {
    Crates[i] = CrateRec{true, int16_t(i % 3), int16_t(left + 38 * i), int16_t(100 + 10 * i)};
    Bombs[i] = BombRec{true, int16_t(left + 30 * i), int16_t(150 + 8 * i), 0, 32};
    Blasts[i] = BlastRec{true, int16_t(left - 200), 384, int16_t(64 * (i % 8))};
  }
  for (int i = 0; i < 32; ++i)
    Popups[i] = PopupRec{int16_t(left + 19 * i), int16_t(300 - i), 0.5f, false, true, "MAX AMMO UP!!"};
  LiveSoldiers = 256;
  LiveTanks = 32;
}

// Classic play on the sky-blue field, with bombs falling and soldiers out.
void SetUpClassic() {
  ResetGameModules();
  Screen = ScreenClassic;
  ClassicScreen = ClassicTitleScreen;
  ClassicStartGame();
  Gravity = 0.0;
  ClassicBackRed = 0.25f;
  ClassicBackGreen = 0.5f;
  ClassicBackBlue = 0.75f;
  ClassicScore = 1250;
  for (int i = 0; i < 6; ++i) ClassicBombs[i] = ClassicBombRec{true, int16_t(150 + 50 * i), int16_t(120 + 30 * i), 1, 0, 0, 0.0};
  for (int i = 0; i < 12; ++i) ClassicSoldiers[i] = ClassicSoldierRec{true, int16_t(130 + 31 * i), 398, int16_t(16 * (i % 2))};
  ClassicLiveSoldiers = 12;
}

struct Screenplay {
  const char* Name;
  void (*SetUp)();
  void (*Run)();
};

const Screenplay kScreens[] = {
    {"MainMenu", SetUpMainMenu, RunFrontEnd},
    {"BusyPlay", SetUpBusyPlay, RunModernGame},
    {"WorstFrame", SetUpWorstFrame, RunModernGame},
    {"Classic", SetUpClassic, RunClassicMode},
};

// ------------------------------------------------------------ the figures

std::string saveFolder;
const uint8_t kIdentity[3][256] = {};

// One frame as the game draws it, from the state put back before it (the
// putting back is the benchmark's, not the game's, and is not timed).
void OurFrame(const Screenplay& screen) {
  PrepareFrame();
  screen.Run();
  DevicePresent(GammaLevels[0], GammaLevels[1], GammaLevels[2]);
}

void Save(const std::vector<uint32_t>& pixels, const std::string& file) {
  uint8_t levels[3][256];
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) levels[c][i] = uint8_t(i);
  ImagePixels picture{640, 480, pixels};
  SavePicturePng(picture, levels, saveFolder + "/" + file);
}

// Colour levels only: the alpha left in the back buffer is never shown.
std::string Difference(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& plain) {
  int64_t differing = 0;
  int worst = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    uint32_t a = ours[i], b = plain[i];
    int pixelWorst = 0;
    for (int shift = 0; shift < 24; shift += 8)
      pixelWorst = std::max(pixelWorst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    if (pixelWorst) ++differing, worst = std::max(worst, pixelWorst);
  }
  if (!differing) return "";
  char why[160];
  std::snprintf(why, sizeof why, "the pictures differ: %lld pixels, by up to %d levels; no ratio",
                static_cast<long long>(differing), worst);
  return why;
}

void Compare(benchmark::State& state, const Screenplay& screen) {
  screen.SetUp();
  Snapshot start = Take();
  std::vector<DeviceCall> trace;
  Put(start);
  SetDeviceTrace(&trace);
  PrepareFrame();
  screen.Run();
  SetDeviceTrace(nullptr);
  std::vector<uint32_t> ours;
  ReadBackBuffer(ours);
  PlainReplay bare;
  bare.Plan(trace);
  bare.Frame();
  std::vector<uint32_t> plain = bare.Pixels();
  if (!saveFolder.empty()) {
    Save(ours, std::string(screen.Name) + "-ours.png");
    Save(plain, std::string(screen.Name) + "-bare.png");
  }
  std::string differs = Difference(ours, plain);
  if (!differs.empty()) {
    state.SkipWithError(differs.c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, bareTime{};
  for (auto _ : state) {
    Put(start);
    Clock::time_point t0 = Clock::now();
    OurFrame(screen);
    Clock::time_point t1 = Clock::now();
    bare.Frame();
    oursTime += t1 - t0;
    bareTime += Clock::now() - t1;
  }
  // The frames timed drew the picture compared, to the last one.
  ReadBackBuffer(ours);
  differs = Difference(ours, bare.Pixels());
  if (!differs.empty()) {
    state.SkipWithError(("after the timed frames, " + differs).c_str());
    return;
  }
  // A frame that repeats the last one exactly, as the menu's do, is not
  // drawn at all: its cost beside the drawn frame's.
  SetDeviceRedrawsRepeats(false);
  Clock::duration repeatTime{};
  constexpr int kRepeats = 50;
  Put(start);
  OurFrame(screen);
  for (int i = 0; i < kRepeats; ++i) {
    Put(start);
    Clock::time_point t0 = Clock::now();
    OurFrame(screen);
    repeatTime += Clock::now() - t0;
  }
  SetDeviceRedrawsRepeats(true);
  state.counters["repeat_us"] = std::chrono::duration<double, std::micro>(repeatTime).count() / kRepeats;
  double n = double(state.iterations());
  state.counters["ours_us"] = std::chrono::duration<double, std::micro>(oursTime).count() / n;
  state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bareTime).count() / n;
  state.counters["ratio"] = std::chrono::duration<double>(oursTime) / std::chrono::duration<double>(bareTime);
  state.counters["calls"] = double(trace.size());
  state.counters["bare_calls"] = double(bare.Steps.size());
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--save") {
      saveFolder = argv[i + 1];
      for (int k = i; k + 2 <= argc; ++k) argv[k] = argv[k + 2];
      argc -= 2;
      break;
    }
  benchmark::Initialize(&argc, argv);
  std::string folder = ExtractGameArt();
  OpenBenchDisplay(folder);
  RemoveGameArt(folder);
  // Every frame here repeats the one before; the drawing is what is measured.
  SetDeviceRedrawsRepeats(true);
  for (const Screenplay& screen : kScreens)
    benchmark::RegisterBenchmark(screen.Name, [&screen](benchmark::State& state) { Compare(state, screen); })
        ->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  ReleaseD3D();
  benchmark::Shutdown();
  return 0;
}
