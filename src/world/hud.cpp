// The head-up display over the modern game: the band with missed-soldier
// stars, score, ammunition and fuel gauges, minimap and level name, and the
// blinking take-off and pause messages.
#include "world/hud.h"

#include <iterator>
#include <string>

#include "core/conventions.h"
#include "core/loop.h"
#include "core/state.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "sound/sound.h"
#include "world/chopper.h"
#include "world/level.h"

namespace {

constexpr int32_t kGaugeWidth = 175;

void BandText(const std::string& text, int16_t x, int16_t y) { DrawText(FontTerminal9, text, x, y, ColorWhite); }

int32_t MapX(double worldX) { return NearLong(worldX * 240.0 / 1920.0 + 320.0); }
int32_t MapY(double worldY) { return NearLong(IntFloor(worldY * 40.0 / 480.0) + 20.0); }

void MapDot(double worldX, double worldY, int32_t size, float red, float green, float blue) {
  DrawGradientRect(MapX(worldX), MapY(worldY), size, size, red, green, blue, 1.0f);
}

void GetReady() {
  if (ChopperFlying) return;
  if (!GetReadySoundPlayed) {
    StopSound(SoundTitle);
    StopSound(SoundGetReady);
    PlaySound(SoundGetReady);
    GetReadySoundPlayed = true;
  }
  if (FrameToggle || SteadyMessages) DrawText(FontArialBlack32, "Get Ready!", 200, 220, ColorWhite);
}

void MissedStars() {
  for (int16_t i = 1; i <= 10; ++i) {
    int32_t x = 30 + 18 * i;
    DrawSprite(x, 3, 16, 16, "missstar", 0, 0, false, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    if (SoldiersMissed >= i) DrawSprite(x, 3, 16, 16, "missstar", 0, 0, false, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f);
  }
  BandText("MISS: ", 5, 5);
}

// A value below zero lasts at most until the next frame clamps it; the
// gauge shows it as empty rather than as a bar growing leftwards.
void Gauge(const std::string& label, int16_t labelY, int16_t barY, int16_t value, int16_t capacity) {
  int32_t shown = value < 0 ? 0 : value;
  int32_t width = 0;
  int64_t percent = 0;
  if (capacity > 0) {
    width = NearLong(static_cast<double>(kGaugeWidth) / capacity * shown);
    percent = WholePercent(shown, capacity);
  }
  BandText(label, 5, labelY);
  DrawGradientRect(49, barY, kGaugeWidth, 10, 0.65f, 0.0f, 0.0f, 1.0f, 0.4f, 0.0f, 0.0f);
  DrawGradientRect(49, barY, width, 10, 0.0f, 0.65f, 0.0f, 1.0f, 0.0f, 0.4f, 0.0f);
  BandText(NumberText(percent) + "%", 230, labelY);
}

// One dot for every soldier, tank and crate at most.
struct MapDotRec {
  double X, Y;
  int32_t Size;
  float Red, Green, Blue;
};
MapDotRec handedDots[256 + 32 + 16];
size_t handedDotCount = 0;

void HandedDots() {
  for (size_t i = 0; i < handedDotCount; ++i) {
    const MapDotRec& dot = handedDots[i];
    MapDot(dot.X, dot.Y, dot.Size, dot.Red, dot.Green, dot.Blue);
  }
}

void Minimap() {
  BandText("MAP", 318, 5);
  DrawGradientRect(320, 20, 313, 40, 0.0f, 0.0f, 0.0f, 0.9f);
  MapDot(ChopperX, ChopperY, 2, 1.0f, 0.0f, 0.0f);
  if (!Paused) HandedDots();
}

// Right-aligned by the band font's eight-pixel cell.
void LevelNameText() {
  std::string name = LevelName();
  BandText(name, static_cast<int16_t>(630 - 8 * static_cast<int32_t>(name.size())), 5);
}

}  // namespace

void AddMapDot(double worldX, double worldY, int32_t size, float red, float green, float blue) {
  if (handedDotCount < std::size(handedDots))
    handedDots[handedDotCount++] = MapDotRec{worldX, worldY, size, red, green, blue};
}

int32_t MinimapX(int32_t worldX) { return MapX(worldX); }
int32_t MinimapY(int32_t worldY) { return MapY(worldY); }

void DrawHud() {
  GetReady();
  if (Paused && (FrameToggle || SteadyMessages)) DrawText(FontArialBlack32, "Paused", 220, 220, ColorWhite);
  if (CheatInvulnerable) {
    Ammo = MaxAmmo;
    Fuel = MaxFuel;
    SoldiersMissed = 0;
  }
  DrawGradientRect(0, 0, 640, 82, 0.0f, 0.0f, 0.0f, 0.88f);
  MissedStars();
  BandText("SCORE: " + NumberText(Score), 5, 22);
  Gauge("AMMO: ", 39, 40, Ammo, MaxAmmo);
  Gauge("FUEL: ", 57, 58, Fuel, MaxFuel);
  Minimap();
  LevelNameText();
  handedDotCount = 0;
}
