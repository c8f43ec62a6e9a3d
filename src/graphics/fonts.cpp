// The game's fonts: made once from a face name and size, kept for the run,
// and the one text call every screen uses.
#include "graphics/fonts.h"

#include <algorithm>
#include <vector>

#include "core/conventions.h"
#include "graphics/font_device.h"
#include "log/log.h"

struct FontObject {
  std::string Name;
  int16_t Size = 0;
  void* Atlas = nullptr;
};

namespace {

std::vector<FontObject*> madeFonts;

}  // namespace

Font CreateFont(const std::string& name, int16_t size, bool bold, bool italic, bool underline, bool strikethrough) {
  try {
    auto* font = new FontObject{name, size, CreateGlyphAtlas(name, size, bold, italic, underline, strikethrough)};
    madeFonts.push_back(font);
    return font;
  } catch (...) {
    ReportError("CreateFont");
  }
}

void DrawText(Font font, const std::string& text, int16_t x, int16_t y, PackedColor color) {
  try {
    if (std::vector<DrawRecord>* recorder = DrawRecorder()) {
      DrawRecord record;
      record.What = DrawRecord::Text;
      record.Name = text;
      record.X = x;
      record.Y = y;
      record.Colors[0] = color;
      record.Font = FontLabel(font);
      recorder->push_back(record);
    }
    if (!DisplayReady() || !font || text.empty()) return;
    // The layout rectangle reaches a whole screen past the text's corner,
    // so only the screen's own edges cut it on the right and at the bottom.
    Rect layout = {x, y, x + ScreenWidth, y + ScreenHeight};
    Rect clip = {std::max<int32_t>(layout.Left, 0), std::max<int32_t>(layout.Top, 0),
                 std::min<int32_t>(layout.Right, ScreenWidth), std::min<int32_t>(layout.Bottom, ScreenHeight)};
    DrawGlyphs(font->Atlas, text, x, y, color, clip);
  } catch (...) {
    ReportError("DrawText");
  }
}

std::string FontLabel(Font font) { return font ? font->Name + " " + NumberText(font->Size) : ""; }

int32_t TextWidth(Font font, const std::string& text) { return font ? GlyphTextWidth(font->Atlas, text) : 0; }

int32_t TextLineHeight(Font font) { return font ? GlyphLineHeight(font->Atlas) : 0; }

std::string FontFaceFile(Font font) { return font ? GlyphFaceFile(font->Atlas) : ""; }

void ForgetFontTextures() {
  for (FontObject* font : madeFonts) ForgetAtlasTexture(font->Atlas);
}
