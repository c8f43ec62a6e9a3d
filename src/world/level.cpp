// The world strip 2560 pixels wide seen through the 640-pixel screen: the
// theme and generated name of each game, the camera, and the backdrop.
#include "world/level.h"

#include "core/conventions.h"
#include "core/loop.h"
#include "graphics/textures.h"
#include "platform/random.h"
#include "world/chopper.h"

namespace {

constexpr int16_t kWorldWidth = 2560;
constexpr int16_t kLastScroll = 1920;  // the last full screen of the strip
constexpr int16_t kCloudTop = 224;
constexpr int16_t kHillTop = 288;
constexpr int16_t kGroundTop = 448;

// The name's words, by theme; both themes share the nouns.
constexpr const char* kPlainAdjectives[4] = {"Shadow ", "Sunset ", "Leafy ", "Dusty "};
constexpr const char* kSnowAdjectives[4] = {"Snowy ", "Avalanche ", "Frost ", "Ice "};
constexpr const char* kLevelNouns[5] = {"Valley", "Mountains", "Ridge", "Canyon", "Hills"};

const char* HillTexture() { return LevelTheme == 1 ? "bg2" : "bg"; }
const char* GroundTexture() { return LevelTheme == 1 ? "ground1" : "ground2"; }

void DrawSky(float topR, float topG, float topB, float bottomR, float bottomG, float bottomB) {
  DrawGradientRect(0, 0, 640, 480, topR / 255.0f, topG / 255.0f, topB / 255.0f, 1.0f,
                   bottomR / 255.0f, bottomG / 255.0f, bottomB / 255.0f);
}

// The loop bounds reach past the strip so the last tile always covers its end.
void DrawHills(const char* texture, float shade) {
  for (int32_t k = 0; k <= kWorldWidth; k += 400)
    DrawSprite(k - ScrollX, kHillTop, 400, 192, texture, 0, 0, true, 1.0f, 0.0f, shade, shade, shade);
}

void DrawGround(const char* texture, float shade) {
  for (int32_t k = 0; k <= kWorldWidth; k += 64)
    DrawSprite(k - ScrollX, kGroundTop, 64, 32, texture, 0, 0, true, 1.0f, 0.0f, shade, shade, shade);
}

void DrawClouds() {
  for (int32_t k = 0; k <= 2960; k += 400)
    DrawSprite(k - ScrollX - CloudDrift, kCloudTop, 400, 192, "bgcloud", 0, 0, true, 1.0f, 0.0f, 1.0f,
               1.0f, 1.0f);
}

void DrawGameLook() {
  DrawSky(158, 227, 254, 53, 198, 253);
  DrawClouds();
  DrawHills(HillTexture(), 1.0f);
  DrawGround(GroundTexture(), 1.0f);
}

// Behind the menus the land is a black silhouette of the strip's left end,
// whatever the last game's camera showed.
void DrawMenuLook() {
  DrawSky(104, 198, 253, 38, 172, 253);
  ScrollX = 0;
  DrawHills("bg2", 0.0f);
  ScrollX = 0;
  DrawGround("ground2", 0.0f);
}

}  // namespace

void ResetLevel() {
  LevelTheme = static_cast<int16_t>(IntFloor(Rnd() * 2.0));
  MakeLevelName();
}

void MakeLevelName() {
  Randomize();
  LevelAdjectiveIndex = static_cast<int16_t>(IntFloor(Rnd() * 4.0));
  Randomize();
  LevelNounIndex = static_cast<int16_t>(IntFloor(Rnd() * 5.0));
}

// The adjective index was drawn without regard to the theme; the theme only
// decides which list it reads.
std::string LevelName() {
  if (LevelAdjectiveIndex < 0 || LevelAdjectiveIndex > 3 || LevelNounIndex < 0 || LevelNounIndex > 4)
    return "";
  const char* const* adjectives = LevelTheme == 1 ? kSnowAdjectives : kPlainAdjectives;
  return UpperCase(std::string(adjectives[LevelAdjectiveIndex]) + kLevelNouns[LevelNounIndex]);
}

// Puts the point 47 pixels right of the chopper's left edge at mid-screen.
void UpdateCamera() {
  int32_t scroll = ChopperX + 95 / 2 - 320;
  if (scroll < 1)
    scroll = 0;
  else if (scroll >= kLastScroll)
    scroll = kLastScroll;
  ScrollX = static_cast<int16_t>(scroll);
}

void DrawBackground() {
  if (Screen == ScreenFrontEnd || Screen == ScreenAbout)
    DrawMenuLook();
  else
    DrawGameLook();
}

void StepCloudDrift() {
  CloudDrift = static_cast<int16_t>(CloudDrift + 1);
  if (CloudDrift >= 400) CloudDrift = 0;
}
