// Fades of the whole picture.
#include "graphics/gamma.h"

void BuildGammaRamp(float, float, float, GammaRamp&) {}
void SetGammaRamp(float, float, float) {}
void FadeIn(int16_t, float&, float&, float&) {}
void FadeOut(int16_t, float&, float&, float&) {}
