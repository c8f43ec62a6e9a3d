// Fades of the whole picture: the logo goes to black and back through the
// brightness ramp, applied to the shown picture rather than drawn.
#include "graphics/gamma.h"

#include <algorithm>

#include "core/conventions.h"
#include "graphics/display.h"
#include "log/log.h"

namespace {

uint16_t RampEntry(float brightness, int level) {
  float value = brightness * static_cast<float>(level) * 255.0f;
  double rounded = RoundHalfEven(value);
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
    levels[0][i] = static_cast<uint8_t>(NearLong(ramp.Red[i] * 255.0 / 65535.0));
    levels[1][i] = static_cast<uint8_t>(NearLong(ramp.Green[i] * 255.0 / 65535.0));
    levels[2][i] = static_cast<uint8_t>(NearLong(ramp.Blue[i] * 255.0 / 65535.0));
  }
}

void GiveGammaRamp(const GammaRamp& ramp) {
  CurrentGammaRamp = ramp;
  RampLevels(CurrentGammaRamp, GammaLevels);
}

void SetGammaRamp(float red, float green, float blue) {
  try {
    if (!GammaEnabled) return;
    GammaRamp ramp;
    BuildGammaRamp(red, green, blue, ramp);
    GiveGammaRamp(ramp);
    // The screen shows the unchanged picture once through the new ramp.
    PresentBackBuffer();
  } catch (...) {
    ReportError("modD3D.SetGammaRamp()");
  }
}

void FadeIn(int16_t steps, float& red, float& green, float& blue) {
  try {
    SetGammaRamp(0, 0, 0);
    if (steps == 0) throw GameError(kErrDivisionByZero, "Division by zero");
    red = static_cast<float>(red / static_cast<double>(steps));
    green = static_cast<float>(green / static_cast<double>(steps));
    blue = static_cast<float>(blue / static_cast<double>(steps));
    float r = 0, g = 0, b = 0;
    // The counter is wider than Steps, so even a fade of 32767 steps ends.
    for (int32_t step = 1; step <= steps; ++step) {
      r += red;
      g += green;
      b += blue;
      SetGammaRamp(r, g, b);
    }
  } catch (...) {
    ReportError("modD3D.FadeIn()");
  }
}

void FadeOut(int16_t steps, float& red, float& green, float& blue) {
  try {
    float r = red, g = green, b = blue;
    if (steps == 0) throw GameError(kErrDivisionByZero, "Division by zero");
    red = static_cast<float>(red / static_cast<double>(steps));
    green = static_cast<float>(green / static_cast<double>(steps));
    blue = static_cast<float>(blue / static_cast<double>(steps));
    for (int32_t step = 1; step <= steps; ++step) {
      r -= red;
      g -= green;
      b -= blue;
      SetGammaRamp(r, g, b);
    }
    SetGammaRamp(0, 0, 0);
  } catch (...) {
    ReportError("modD3D.FadeIn()");
  }
}
