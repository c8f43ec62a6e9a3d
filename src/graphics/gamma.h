// The brightness ramp through which the whole picture is shown: its
// arithmetic, and the ramps the display has and is given. Nothing here
// presents; the fades (fades.h) show each ramp they set.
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

// The level (0 to 255) each input level of each channel is shown at under
// the current ramp: red, green, blue.
inline uint8_t GammaLevels[3][256] = {};

// The ramp of a brightness per channel (1 = full, 0 = black).
void BuildGammaRamp(float red, float green, float blue, GammaRamp& ramp);
// The ramp a display has before the game touches it: every level shown as
// itself (entry i = i x 257, up to 65535).
void ReadDisplayGammaRamp(GammaRamp& ramp);
// The shown levels of a ramp: entry i of 65535 is full brightness.
void RampLevels(const GammaRamp& ramp, uint8_t levels[3][256]);
// Makes ramp the display's current one (no presenting).
void GiveGammaRamp(const GammaRamp& ramp);
