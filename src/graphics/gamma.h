// Fades of the whole picture through a per-channel brightness ramp.
#pragma once

#include <cstdint>

struct GammaRamp {
  uint16_t Red[256];
  uint16_t Green[256];
  uint16_t Blue[256];
};

inline GammaRamp SavedGammaRamp = {};
inline GammaRamp CurrentGammaRamp = {};
inline bool GammaEnabled = false;

// Fills a ramp the way SetGammaRamp does (exposed for tests).
void BuildGammaRamp(float red, float green, float blue, GammaRamp& ramp);
void SetGammaRamp(float red, float green, float blue);
void FadeIn(int16_t steps, float& red, float& green, float& blue);
void FadeOut(int16_t steps, float& red, float& green, float& blue);
