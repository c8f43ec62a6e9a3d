// Fonts made from system faces.
#include "graphics/fonts.h"

Font CreateFont(const std::string&, int16_t, bool, bool, bool, bool) { return nullptr; }
void DrawText(Font, const std::string&, int16_t, int16_t, PackedColor) {}
std::string FontLabel(Font) { return ""; }
