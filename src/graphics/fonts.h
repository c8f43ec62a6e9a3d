// Fonts made once from system faces, and text drawn with them.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/textures.h"

// A font handle; the glyphs live in the render device's atlas.
struct FontObject;
using Font = FontObject*;

// The console's font, made by the shell with the console's background.
inline Font FontConsole = nullptr;

// The seven game fonts, made once at start-up and kept for the whole run.
inline Font FontTerminal9 = nullptr;
inline Font FontTerminal32 = nullptr;
inline Font FontArialBlack32 = nullptr;
inline Font FontArialBlack12 = nullptr;
inline Font FontArialBlack28 = nullptr;
inline Font FontArialBlack8 = nullptr;
inline Font FontVerdana8 = nullptr;

Font CreateFont(const std::string& name, int16_t size, bool bold, bool italic, bool underline, bool strikethrough);
void DrawText(Font font, const std::string& text, int16_t x, int16_t y, PackedColor color);
// The face and size a font was asked for ("Terminal 9"); "" for no font.
std::string FontLabel(Font font);

// Width in pixels of the widest line of text, and the distance between lines.
int32_t TextWidth(Font font, const std::string& text);
int32_t TextLineHeight(Font font);
// The installed font file standing in for the face ("" when there was none).
std::string FontFaceFile(Font font);
// The display closes: the glyph textures go with it and are made again on
// the next draw after it reopens.
void ForgetFontTextures();
