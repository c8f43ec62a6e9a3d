// One full modern-game frame of the player side drawn offscreen: backdrop,
// chopper, all 16 bombs, all 16 blasts and the head-up display.
// Run from anywhere: bench/bench_world_frame (makes its own textures).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/hud.h"
#include "world/level.h"

namespace fs = std::filesystem;

namespace {

void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 24-bit bitmap in a checked pattern, at the size the game's art has.
void WriteBitmap(const fs::path& path, int width, int height) {
  int row = (width * 3 + 3) & ~3;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLittle(out, 54 + row * height, 4);
  PutLittle(out, 0, 4);
  PutLittle(out, 54, 4);
  PutLittle(out, 40, 4);
  PutLittle(out, width, 4);
  PutLittle(out, height, 4);
  PutLittle(out, 1, 2);
  PutLittle(out, 24, 2);
  PutLittle(out, 0, 4);
  PutLittle(out, row * height, 4);
  PutLittle(out, 2835, 4);
  PutLittle(out, 2835, 4);
  PutLittle(out, 0, 4);
  PutLittle(out, 0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t shade = ((x / 8 + y / 8) % 2) ? 200 : 90;
      out.push_back(shade);
      out.push_back(static_cast<uint8_t>(x * 255 / width));
      out.push_back(static_cast<uint8_t>(y * 255 / height));
    }
    for (int pad = width * 3; pad < row; ++pad) out.push_back(0);
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fwrite(out.data(), 1, out.size(), file);
  std::fclose(file);
}

uint32_t Crc32(const uint8_t* data, size_t length, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBig(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  PutBig(out, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBig(out, Crc32(typed.data(), typed.size()));
}

// The display wants a console background picture: a small grey PNG, its
// pixels in one stored (uncompressed) deflate block.
void WriteConsolePicture(const fs::path& path) {
  const int size = 8;
  std::vector<uint8_t> pixels;
  for (int y = 0; y < size; ++y) {
    pixels.push_back(0);
    for (int x = 0; x < size * 3; ++x) pixels.push_back(96);
  }
  uint32_t a = 1, b = 0;
  for (uint8_t byte : pixels) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  std::vector<uint8_t> zlib = {0x78, 0x01, 0x01};
  uint16_t length = static_cast<uint16_t>(pixels.size());
  PutLittle(zlib, length, 2);
  PutLittle(zlib, static_cast<uint16_t>(~length), 2);
  zlib.insert(zlib.end(), pixels.begin(), pixels.end());
  PutBig(zlib, (b << 16) | a);
  std::vector<uint8_t> header;
  PutBig(header, size);
  PutBig(header, size);
  header.insert(header.end(), {8, 2, 0, 0, 0});
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", zlib);
  PutChunk(out, "IEND", {});
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fwrite(out.data(), 1, out.size(), file);
  std::fclose(file);
}

void SetUpDisplay() {
  fs::path folder = fs::temp_directory_path() / ("skyrattler-world-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  struct Art {
    const char* name;
    int width, height;
  } art[] = {{"bgcloud", 400, 192}, {"bg", 400, 192},     {"bg2", 400, 192},   {"ground1", 64, 32},
             {"ground2", 64, 32},   {"chopper", 196, 192}, {"bomb", 32, 32},    {"blast", 512, 64},
             {"missstar", 16, 16}};
  for (const Art& a : art) WriteBitmap(folder / (std::string(a.name) + ".bmp"), a.width, a.height);
  WriteConsolePicture(folder / "console.png");
  AppFolder = folder.string() + "/";
  SetDisplayOptions({.Headless = true});
  Initalize_D3D(1, 640, 480, 1);
  LoadGraphics();
  FontTerminal9 = CreateFont("Terminal", 9, false, false, false, false);
  FontArialBlack32 = CreateFont("Arial Black", 32, false, false, false, false);
  fs::remove_all(folder);
}

// A busy moment: flying mid-strip, paused off, every bomb and blast slot in use.
void SetUpBusyGame() {
  Screen = ScreenModern;
  Paused = GameOver = false;
  FrameToggle = true;
  Ammo = MaxAmmo = 100;
  Fuel = MaxFuel = 50;
  Score = 12345;
  SoldiersMissed = 4;
  LevelTheme = 1;
  MakeLevelName();
  ChopperX = 1231;
  ChopperY = 200;
  ChopperFlying = true;
  GetReadySoundPlayed = true;
  Gravity = 0.0;  // the bombs hang so every frame draws all sixteen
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
