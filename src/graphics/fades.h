// Fades of the whole picture: the logo goes to black and back through the
// brightness ramp, applied to the shown picture rather than drawn.
#pragma once

#include <cstdint>

// Gives the display the ramp of a brightness per channel and shows the
// picture once through it.
void SetGammaRamp(float red, float green, float blue);
// Both leave the caller's three values divided by steps.
void FadeIn(int16_t steps, float& red, float& green, float& blue);
void FadeOut(int16_t steps, float& red, float& green, float& blue);
