// Textures by name, sprites, shaded rectangles and packed colours.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/screen.h"

PackedColor PackColor(float red, float green, float blue, float alpha);

inline PackedColor ColorDarkRed = 0;
inline PackedColor ColorWhite = 0;
inline PackedColor ColorBlack = 0;
inline PackedColor ColorRed = 0;
inline PackedColor ColorBlue = 0;
inline PackedColor ColorGreen = 0;
inline PackedColor ColorYellow = 0;
inline PackedColor ColorTitle = 0;
// Filled by Initalize_D3D; callable earlier too (tests).
void FillColorConstants();

// One loaded picture. Handle belongs to the render device.
struct Texture {
  void* Handle = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
};

// Keyed by bitmap name without ".bmp", compared in lower case.
inline std::map<std::string, Texture> Textures;

// The console background (no colour key), made by the shell with the
// console's font and kept for the whole run.
inline Texture ConsoleTexture;

Texture CreateTextureSurface(const std::string& fileName, int16_t width, int16_t height, int32_t colorKeyMode);
// The same from a picture already in memory (BMP or PNG bytes); fileName
// only names it in an error. Throws GameError instead of reporting.
Texture TextureFromBytes(const std::string& bytes, const std::string& fileName, int16_t width, int16_t height,
                         int32_t colorKeyMode);
void LoadGraphics();
const Texture* FindTexture(const std::string& name);
// The display closes: every texture's handle goes with the device (the
// table keeps its names and sizes until LoadGraphics fills it again).
void ForgetTextureHandles();

void DrawSprite(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& textureName,
                int32_t srcX, int32_t srcY, bool sheetMode, float alpha, float rotation,
                float red, float green, float blue);
// Colors(0) bottom-left, (1) top-left, (2) top-right, (3) bottom-right, as
// DrawGradientRect hands them over (Bottom, Top, Top, Bottom).
void BlitColorRect(Rect rect, const PackedColor colors[4]);
void DrawGradientRect(int32_t x, int32_t y, int32_t width, int32_t height,
                      float red1, float green1, float blue1, float alpha);
void DrawGradientRect(int32_t x, int32_t y, int32_t width, int32_t height,
                      float red1, float green1, float blue1, float alpha,
                      float red2, float green2, float blue2);

// Draws the src area of a texture stretched over dest with white and the
// given opacity; linear filtering instead of point sampling when asked
// (the console background is the only such picture).
void DrawTextureRect(const Texture& texture, Rect src, Rect dest, float alpha, bool linearFilter);

// Test aid: while a recorder is set, every sprite, rectangle and text drawn
// is appended to it (also without a display), in call order. DrawTextureRect
// records a Sprite named "ConsoleTexture" (for the console background) with
// the destination as X, Y, Width, Height and the source corner as SrcX, SrcY.
struct DrawRecord {
  enum Kind { Sprite, ColorRect, Text } What;
  std::string Name;  // texture name, or the text drawn
  int32_t X = 0, Y = 0, Width = 0, Height = 0;  // as passed (rect: left, top, width, height after clamping)
  int32_t SrcX = 0, SrcY = 0;
  bool SheetMode = false;
  float Alpha = 1, Rotation = 0, Red = 1, Green = 1, Blue = 1;
  PackedColor Colors[4] = {0, 0, 0, 0};  // rectangle corners; text colour in [0]
  std::string Font;  // text: the font's face name and size, e.g. "Terminal 9"
};
void SetDrawRecorder(std::vector<DrawRecord>* recorder);
std::vector<DrawRecord>* DrawRecorder();
