// Fades of the whole picture: each step gives the display a new ramp and
// shows the unchanged picture once through it, so a fade lasts as long as
// its presents.
#include "graphics/fades.h"

#include "graphics/display.h"
#include "graphics/gamma.h"
#include "log/log.h"

void SetGammaRamp(float red, float green, float blue) {
  try {
    if (!GammaEnabled) return;
    GammaRamp ramp;
    BuildGammaRamp(red, green, blue, ramp);
    GiveGammaRamp(ramp);
    // Without a display there is no picture to show the ramp on.
    if (DisplayReady()) PresentBackBuffer();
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
