// The glyph atlases behind the game's fonts: a system face found by name,
// rasterised once, drawn as one copy per character.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/screen.h"

// Finds the nearest installed face for the game's face name and style and
// rasterises its glyphs; never fails (no face at all gives a font that
// draws nothing). Points are at 96 dots per inch.
void* CreateGlyphAtlas(const std::string& name, int16_t size, bool bold, bool italic, bool underline,
                       bool strikethrough);
// Forgets the atlas textures of the closing display; they come back on the next draw.
void ForgetAtlasTexture(void* atlas);

// Text with CR LF line breaks, top-left at (x, y), clipped to clip.
void DrawGlyphs(void* atlas, const std::string& text, int32_t x, int32_t y, PackedColor color, const Rect& clip);
// The widest line's advance and the distance between lines, in pixels.
int32_t GlyphTextWidth(void* atlas, const std::string& text);
int32_t GlyphLineHeight(void* atlas);
// The font file the face came from ("" when none was found).
std::string GlyphFaceFile(void* atlas);
