// A font's glyph pictures kept between runs in the user's cache folder:
// making them is most of the start-up's work, and the same face file at
// the same size and style, rasterised by the same libraries, gives the
// same pixels every time. The key names all of that (the file by a hash
// of its contents); a file that is damaged, cut short, too large or made
// for another key is ignored and made again.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/screen.h"

struct Glyph {
  Rect Src = {0, 0, 0, 0};  // empty for glyphs with no pixels
  int32_t OffsetX = 0;       // from the pen position to the first inked column
  int32_t OffsetY = 0;       // from the line's top to the first inked row
  int32_t Advance = 0;
};

// What a font draws with: every glyph of the code page, and the picture of
// white pixels whose alpha is each glyph's coverage.
struct GlyphPictures {
  int32_t LineHeight = 0;
  Glyph Glyphs[256];
  ImagePixels Image;
};

// A 64-bit hash of bytes, for naming what they make.
uint64_t ContentHash(const std::string& bytes);

// The file's bytes for a key, and back; false for bytes that are no whole,
// undamaged file of this key.
std::string PackGlyphPictures(const std::string& key, const GlyphPictures& pictures);
bool UnpackGlyphPictures(const std::string& bytes, const std::string& key, GlyphPictures& pictures);

// Reads the pictures kept for key; false when there are none to be trusted.
bool ReadCachedGlyphs(const std::string& key, GlyphPictures& pictures);
// Keeps them for the next run (through the safe replace); failures only
// mean the next run makes them again.
void KeepCachedGlyphs(const std::string& key, const GlyphPictures& pictures);
