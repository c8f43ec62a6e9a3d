// The busiest modern-game frame there can be -- 256 soldiers, 32 tanks each
// with a bullet, 16 crates, 16 bombs, 16 blasts, 32 pop-ups, HUD and
// minimap -- drawn offscreen, beside bare SDL issuing the same primitives.
// Run after a build: bench/bench_worst_frame (draws the built pictures).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/state.h"
#include "forces/crates.h"
#include "forces/popups.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"
#include "graphics/display.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "shell/modern.h"
#include "shell/shell.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

struct Art {
  const char* Name;
  int Width, Height;
};
constexpr Art kArt[] = {{"bgcloud", 400, 192}, {"bg", 400, 192},     {"bg2", 400, 192},    {"ground1", 64, 32},
                        {"ground2", 64, 32},   {"chopper", 196, 192}, {"bomb", 32, 32},     {"blast", 512, 64},
                        {"missstar", 16, 16},  {"soldier", 32, 128},  {"tank", 264, 64},    {"bullet", 16, 16},
                        {"crate", 32, 32},     {"chute", 32, 32}};

// The same pictures for the bare-SDL figure, read before the folder goes.
std::map<std::string, SDL_Surface*> BarePictures;

void SetUpDisplay() {
  std::string folder = ExtractGameArt();
  OpenBenchDisplay(folder);
  for (const Art& a : kArt) BarePictures[a.Name] = SDL_LoadBMP((folder + a.Name + ".bmp").c_str());
  RemoveGameArt(folder);
}

struct Scene {
  SoldierRec SoldierSlots[256];
  TankRec TankSlots[32];
  CrateRec CrateSlots[16];
  PopupRec PopupSlots[32];
  BombRec BombSlots[16];
  BlastRec BlastSlots[16];
};
Scene Busy;

// Everything on the screen at once; bombs hang above the ground forces and
// blasts stand clear of them, so every frame draws the same things.
void BuildBusyScene() {
  SetUpBusyFlight();
  UpdateCamera();
  int left = ScrollX;
  for (int i = 0; i < 256; ++i)
    Busy.SoldierSlots[i] = SoldierRec{true, 0, int16_t(left + (i * 37) % 600), 416, int16_t(32 * (i % 4)), 0, 2, 0};
  for (int i = 0; i < 32; ++i) {
    TankRec& t = Busy.TankSlots[i];
    t = TankRec{};
    t.Active = true;
    t.HitPoints = 3;
    t.X = float(left + 18 * i);
    t.Y = 384;
    t.BulletActive = true;
    t.BulletX = int16_t(left + 20 * i);
    t.BulletY = 100;
  }
  for (int i = 0; i < 16; ++i) {
    Busy.CrateSlots[i] = CrateRec{true, int16_t(i % 3), int16_t(left + 38 * i), int16_t(100 + 10 * i)};
    Busy.BombSlots[i] = BombRec{true, int16_t(left + 30 * i), int16_t(150 + 8 * i), 0, 32};
    Busy.BlastSlots[i] = BlastRec{true, int16_t(left - 200), 384, int16_t(64 * (i % 8))};
  }
  for (int i = 0; i < 32; ++i)
    Busy.PopupSlots[i] = PopupRec{int16_t(left + 19 * i), int16_t(300 - i), 0.5f, false, true, "MAX AMMO UP!!"};
}

void RestoreBusyScene() {
  std::copy(std::begin(Busy.SoldierSlots), std::end(Busy.SoldierSlots), Soldiers);
  std::copy(std::begin(Busy.TankSlots), std::end(Busy.TankSlots), Tanks);
  std::copy(std::begin(Busy.CrateSlots), std::end(Busy.CrateSlots), Crates);
  std::copy(std::begin(Busy.PopupSlots), std::end(Busy.PopupSlots), Popups);
  std::copy(std::begin(Busy.BombSlots), std::end(Busy.BombSlots), Bombs);
  std::copy(std::begin(Busy.BlastSlots), std::end(Busy.BlastSlots), Blasts);
  LiveSoldiers = 256;
  LiveTanks = 32;
  ChopperX = 1231;
  ChopperY = 200;
  Fuel = 50;
  Ammo = 100;
}

void GameFrame() {
  RestoreBusyScene();
  PrepareFrame();
  RunModernGame();
}

// The whole frame of the game through its own drawing layers.
void WorstFrameGame(benchmark::State& state) {
  BuildBusyScene();
  std::vector<DrawRecord> drawn;
  SetDrawRecorder(&drawn);
  GameFrame();
  SetDrawRecorder(nullptr);
  for (auto _ : state) GameFrame();
  state.counters["primitives"] = double(drawn.size());
}
BENCHMARK(WorstFrameGame)->Unit(benchmark::kMicrosecond);

// The bare-SDL figure: a software renderer on a 640 x 480 surface, like the
// game's offscreen device, given the same primitives straight -- one copy
// per sprite, one shaded quad per rectangle, one glyph copy per character.
struct BareRenderer {
  SDL_Surface* Surface = nullptr;
  SDL_Renderer* Renderer = nullptr;
  std::map<std::string, SDL_Texture*> Pictures;
  SDL_Texture* Glyphs = nullptr;

  // Glyphs: white on transparent, as a font atlas is.
  SDL_Texture* MakeGlyphs() {
    SDL_Texture* texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 128, 128);
    std::vector<uint32_t> pixels(128 * 128);
    for (int i = 0; i < 128 * 128; ++i) pixels[i] = (i % 3) ? 0xFFFFFFFFu : 0u;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 128 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
  }

  BareRenderer() {
    Surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    Renderer = SDL_CreateSoftwareRenderer(Surface);
    // The cheapest honest form: magenta keyed out once, blended copies.
    for (const auto& [name, picture] : BarePictures)
      if (picture) {
        SDL_SetColorKey(picture, SDL_TRUE, SDL_MapRGB(picture->format, 255, 0, 255));
        Pictures[name] = SDL_CreateTextureFromSurface(Renderer, picture);
      }
    Glyphs = MakeGlyphs();
  }
  ~BareRenderer() {
    for (auto& [name, texture] : Pictures) SDL_DestroyTexture(texture);
    SDL_DestroyTexture(Glyphs);
    SDL_DestroyRenderer(Renderer);
    SDL_FreeSurface(Surface);
  }

  static SDL_Color Colour(PackedColor c) { return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)}; }

  void Sprite(const DrawRecord& r) {
    auto found = Pictures.find(r.Name);
    if (found == Pictures.end()) return;
    SDL_Texture* texture = found->second;
    SDL_SetTextureColorMod(texture, uint8_t(r.Red * 255), uint8_t(r.Green * 255), uint8_t(r.Blue * 255));
    SDL_SetTextureAlphaMod(texture, uint8_t(r.Alpha * 255));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_Rect src = {r.SrcX, r.SrcY, r.Width, r.Height};
    SDL_Rect dest = {r.X, r.Y, r.Width, r.Height};
    if (r.Rotation == 0)
      SDL_RenderCopy(Renderer, texture, r.SheetMode ? &src : nullptr, &dest);
    else
      SDL_RenderCopyEx(Renderer, texture, r.SheetMode ? &src : nullptr, &dest, r.Rotation * 57.29578, nullptr,
                       SDL_FLIP_NONE);
  }

  void Fill(int x, int y, int width, int height, PackedColor colour) {
    SDL_Color c = Colour(colour);
    SDL_SetRenderDrawColor(Renderer, c.r, c.g, c.b, c.a);
    SDL_Rect area = {x, y, width, height};
    SDL_RenderFillRect(Renderer, &area);
  }

  static PackedColor Mix(PackedColor top, PackedColor bottom, double f) {
    PackedColor out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      double a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
      out |= PackedColor(a + (b - a) * f + 0.5) << shift;
    }
    return out;
  }

  // Flat rectangles are one fill; a top-to-bottom gradient, the common
  // panel, is filled row by row, the cheapest way a software renderer
  // offers; any other shading is one coloured quad.
  void Shaded(const DrawRecord& r) {
    const PackedColor* c = r.Colors;  // bottom-left, top-left, top-right, bottom-right
    if (c[0] == c[1] && c[1] == c[2] && c[2] == c[3]) return Fill(r.X, r.Y, r.Width, r.Height, c[0]);
    if (c[1] == c[2] && c[0] == c[3]) {
      for (int row = 0; row < r.Height && r.Y + row < 480; ++row)
        Fill(r.X, r.Y + row, r.Width, 1, Mix(c[1], c[0], r.Height > 1 ? row / double(r.Height - 1) : 0));
      return;
    }
    float l = float(r.X), t = float(r.Y), rt = float(r.X + r.Width), b = float(r.Y + r.Height);
    SDL_Vertex v[4] = {{{l, t}, Colour(c[1]), {0, 0}},
                       {{rt, t}, Colour(c[2]), {0, 0}},
                       {{l, b}, Colour(c[0]), {0, 0}},
                       {{rt, b}, Colour(c[3]), {0, 0}}};
    const int indices[6] = {0, 1, 2, 1, 2, 3};
    SDL_RenderGeometry(Renderer, nullptr, v, 4, indices, 6);
  }

  void Text(const DrawRecord& r) {
    SDL_Color c = Colour(r.Colors[0]);
    SDL_SetTextureColorMod(Glyphs, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(Glyphs, c.a);
    for (size_t i = 0; i < r.Name.size(); ++i) {
      int code = uint8_t(r.Name[i]) % 128;
      SDL_Rect src = {(code % 16) * 8, (code / 16) * 16, 6, 12};
      SDL_Rect dest = {r.X + int(i) * 6, r.Y, 6, 12};
      SDL_RenderCopy(Renderer, Glyphs, &src, &dest);
    }
  }

  void Frame(const std::vector<DrawRecord>& drawn) {
    SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
    SDL_RenderClear(Renderer);
    SDL_SetRenderDrawBlendMode(Renderer, SDL_BLENDMODE_BLEND);
    for (const DrawRecord& r : drawn) {
      if (r.What == DrawRecord::Sprite) Sprite(r);
      else if (r.What == DrawRecord::ColorRect) Shaded(r);
      else Text(r);
    }
    SDL_RenderFlush(Renderer);
  }
};

void WorstFrameBareSdl(benchmark::State& state) {
  BuildBusyScene();
  std::vector<DrawRecord> drawn;
  SetDrawRecorder(&drawn);
  GameFrame();
  SetDrawRecorder(nullptr);
  BareRenderer bare;
  for (auto _ : state) bare.Frame(drawn);
  state.counters["primitives"] = double(drawn.size());
}
BENCHMARK(WorstFrameBareSdl)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SetUpDisplay();
  benchmark::RunSpecifiedBenchmarks();
  if (DisplayReady()) ReleaseD3D();
  benchmark::Shutdown();
  return 0;
}
