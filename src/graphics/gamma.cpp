// The brightness ramp's arithmetic: ramps built from a brightness, and the
// levels the screen shows under them.
#include "graphics/gamma.h"

#include <algorithm>

#include "core/conventions.h"

namespace {

uint16_t RampEntry(float brightness, int level) {
  // At brightness 1 level 255 gives 65025, so a built ramp ends a little under the 65535 of the
  // ramp a display starts with.
  float value = brightness * static_cast<float>(level) * 255.0f;
  double rounded = RoundHalfEven(value);
  // Written as a negated test so that a NaN gives 0 as well; repeated subtraction in a fade can
  // also end just below zero, which an unsigned entry can't hold.
  if (!(rounded > 0.0)) return 0;
  return static_cast<uint16_t>(std::min(rounded, 65535.0));
}

}  // namespace

void BuildGammaRamp(float red, float green, float blue, GammaRamp& ramp) {
  for (int i = 0; i < 256; ++i) {
    ramp.Red[i] = RampEntry(red, i);
    ramp.Green[i] = RampEntry(green, i);
    ramp.Blue[i] = RampEntry(blue, i);
  }
}

void ReadDisplayGammaRamp(GammaRamp& ramp) {
  for (int i = 0; i < 256; ++i) ramp.Red[i] = ramp.Green[i] = ramp.Blue[i] = static_cast<uint16_t>(i * 257);
}

void RampLevels(const GammaRamp& ramp, uint8_t levels[3][256]) {
  for (int i = 0; i < 256; ++i) {
    // 65535 / 255 is 257, so an entry of i x 257 comes back as exactly i, and 32640 is shown at
    // 127.
    levels[0][i] = static_cast<uint8_t>(NearLong(ramp.Red[i] * 255.0 / 65535.0));
    levels[1][i] = static_cast<uint8_t>(NearLong(ramp.Green[i] * 255.0 / 65535.0));
    levels[2][i] = static_cast<uint8_t>(NearLong(ramp.Blue[i] * 255.0 / 65535.0));
  }
}

void GiveGammaRamp(const GammaRamp& ramp) {
  CurrentGammaRamp = ramp;
  RampLevels(CurrentGammaRamp, GammaLevels);
}
