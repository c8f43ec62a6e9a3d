// Textures by name, sprites and shaded rectangles.
#include "graphics/textures.h"

static std::vector<DrawRecord>* Recorder = nullptr;
PackedColor PackColor(float, float, float, float) { return 0; }
void FillColorConstants() {}
Texture CreateTextureSurface(const std::string&, int16_t, int16_t, int32_t) { return {}; }
void LoadGraphics() {}
const Texture* FindTexture(const std::string&) { return nullptr; }
void DrawSprite(int32_t, int32_t, int32_t, int32_t, const std::string&, int32_t, int32_t, bool, float, float, float, float, float) {}
void BlitColorRect(Rect, const PackedColor[4]) {}
void DrawGradientRect(int32_t, int32_t, int32_t, int32_t, float, float, float, float) {}
void DrawGradientRect(int32_t, int32_t, int32_t, int32_t, float, float, float, float, float, float, float) {}
void DrawTextureRect(const Texture&, Rect, Rect, float, bool) {}
void SetDrawRecorder(std::vector<DrawRecord>* recorder) { Recorder = recorder; }
std::vector<DrawRecord>* DrawRecorder() { return Recorder; }
