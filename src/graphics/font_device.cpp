// Fonts over SDL_ttf: the game's face names ("Terminal", "Arial Black",
// "Verdana") become the nearest installed faces (font_faces.h), whose glyphs
// are rasterised into an atlas texture the first time the font draws, and
// drawn as copies.
#include "graphics/font_device.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "core/conventions.h"
#include "graphics/font_faces.h"
#include "graphics/glyph_cache.h"
#include "graphics/render_device.h"
#include "log/log.h"
#include "platform/file_limits.h"
#include "platform/system.h"

namespace {

constexpr int kDpi = 96;
constexpr int32_t kAtlasWidth = 512;

// A font's glyphs, shared by every atlas made for the same face, size and
// style. Their metrics are worked out when text is first laid out with the
// font, their pictures when it first draws: making a font only finds its face.
struct GlyphSet {
  std::string File;
  int32_t LineHeight = 0;
  Glyph Glyphs[256];
  std::shared_ptr<const ImagePixels> Image;  // none until first drawn
  bool Measured = false;
  // The face as it was opened, to open it so again for the pictures.
  FaceFile Face;
  FaceTraits Traits = {};
  int16_t Size = 0;
  int Style = 0;
  std::string CacheKey;      // worked out when first needed
  bool CacheLooked = false;  // the cache is asked once
};

struct GlyphAtlas {
  std::shared_ptr<GlyphSet> Set;
  void* Texture = nullptr;
};

constexpr FaceTraits kFaces[] = {
    {"terminal", "monospace", kWeightRegular, true},
    {"arial black", "sans-serif", kWeightBlack, false},
    {"verdana", "sans-serif", kWeightRegular, false},
};

FaceTraits TraitsFor(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const FaceTraits& face : kFaces)
    if (lower == face.Name) return face;
  return {"", "sans-serif", kWeightRegular, false};
}

int32_t AdvanceOf(TTF_Font* font, uint32_t code) {
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
  return advance;
}

// The fixed face stands in for a raster face eight pixels wide at size 9:
// its size is chosen so the advance is 8 pixels per 9 points.
void FitFixedAdvance(TTF_Font* font, int16_t size) {
  int32_t target = std::max<int32_t>(1, NearLong(8.0 * size / 9.0));
  int best = size, bestMiss = 1 << 30;
  for (int points = std::max(1, size / 2); points <= size * 2 + 2; ++points) {
    if (TTF_SetFontSizeDPI(font, points, kDpi, kDpi) != 0) continue;
    int miss = std::abs(AdvanceOf(font, '0') - target);
    if (miss < bestMiss) {
      best = points;
      bestMiss = miss;
    }
    if (miss == 0) break;
  }
  TTF_SetFontSizeDPI(font, best, kDpi, kDpi);
}

// A font file is read once and each size is opened from that copy: the
// rasteriser then seeks in memory instead of calling the system thousands
// of times per face. The game asks for its faces file by file, so only the
// last file read is kept; the fonts themselves keep no file open.
struct FontFile {
  std::string Path;
  std::string Bytes;
} lastFontFile;

const std::string* FontFileBytes(const std::string& path) {
  if (lastFontFile.Path != path || lastFontFile.Bytes.empty()) {
    lastFontFile.Path = path;
    if (!ReadFileContents(path, lastFontFile.Bytes, kMostFontBytes)) lastFontFile.Bytes.clear();
  }
  return lastFontFile.Bytes.empty() ? nullptr : &lastFontFile.Bytes;
}

TTF_Font* OpenFace(const FaceFile& face, const FaceTraits& traits, int16_t size) {
  if (face.Path.empty()) return nullptr;
  const std::string* bytes = FontFileBytes(face.Path);
  if (!bytes) return nullptr;
  SDL_RWops* memory = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
  if (!memory) return nullptr;
  TTF_Font* font = TTF_OpenFontIndexDPIRW(memory, 1, std::max<int>(1, size), face.Index, kDpi, kDpi);
  if (font && traits.Fixed) FitFixedAdvance(font, size);
  return font;
}

bool Renderable(uint32_t code) { return (code >= 32 && code < 127) || code >= 160; }

// Texts are single bytes in the Windows code page 1252 the mission packs are
// written in: Latin-1, except that 0x80 to 0x9F hold the euro sign, curly
// quotes, dashes and a few letters. Its five unused bytes stay controls.
uint32_t CodePointOfByte(unsigned char byte) {
  static constexpr uint16_t kWindows1252[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return byte >= 0x80 && byte <= 0x9F ? kWindows1252[byte - 0x80] : byte;
}

// The inked part of a rendered glyph: copies skip its empty margins.
SDL_Rect InkedArea(SDL_Surface* glyph) {
  int left = glyph->w, top = glyph->h, right = 0, bottom = 0;
  for (int y = 0; y < glyph->h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(glyph->pixels) + y * glyph->pitch);
    for (int x = 0; x < glyph->w; ++x)
      if (row[x] >> 24) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
  }
  if (right <= left) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

struct PendingGlyph {
  SDL_Surface* Surface;
  SDL_Rect Inked;
  unsigned char Byte;
};

void AddGlyph(GlyphSet& atlas, TTF_Font* font, unsigned char byte, int32_t& penX, int32_t& penY, int32_t& rowHeight,
              std::vector<PendingGlyph>& pending) {
  uint32_t code = CodePointOfByte(byte);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (!Renderable(code) || !TTF_GlyphIsProvided32(font, code) ||
      TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) != 0)
    return;
  Glyph& glyph = atlas.Glyphs[byte];
  glyph.Advance = advance;
  if (maxx <= minx) return;
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255});
  if (!surface) return;
  SDL_Surface* argb = surface;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) return;
  }
  SDL_Rect inked = InkedArea(argb);
  if (inked.w == 0) {
    SDL_FreeSurface(argb);
    return;
  }
  if (penX + inked.w > kAtlasWidth) {
    penX = 0;
    penY += rowHeight;
    rowHeight = 0;
  }
  // The rendered line starts left of the pen only when the glyph reaches back.
  glyph.OffsetX = std::min(0, minx) + inked.x;
  glyph.OffsetY = inked.y;
  glyph.Src = {penX, penY, penX + inked.w, penY + inked.h};
  penX += inked.w;
  rowHeight = std::max(rowHeight, inked.h);
  pending.push_back({argb, inked, byte});
}

// Every glyph goes into one picture of white pixels whose alpha is the
// glyph's coverage; text colour and opacity come from the modulation.
void Rasterise(GlyphSet& atlas, TTF_Font* font) {
  atlas.LineHeight = TTF_FontHeight(font);
  std::vector<PendingGlyph> pending;
  int32_t penX = 0, penY = 0, rowHeight = 0;
  for (int byte = 0; byte < 256; ++byte)
    AddGlyph(atlas, font, static_cast<unsigned char>(byte), penX, penY, rowHeight, pending);
  auto image = std::make_shared<ImagePixels>();
  image->Width = kAtlasWidth;
  image->Height = std::max(1, penY + rowHeight);
  image->Pixels.assign(size_t(image->Width) * image->Height, 0x00FFFFFF);
  for (const PendingGlyph& glyph : pending) {
    const Rect& at = atlas.Glyphs[glyph.Byte].Src;
    for (int y = 0; y < glyph.Inked.h; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(glyph.Surface->pixels) +
                                                              (glyph.Inked.y + y) * glyph.Surface->pitch) + glyph.Inked.x;
      for (int x = 0; x < glyph.Inked.w; ++x)
        image->Pixels[size_t(at.Top + y) * kAtlasWidth + at.Left + x] = (row[x] & 0xFF000000) | 0x00FFFFFF;
    }
    SDL_FreeSurface(glyph.Surface);
  }
  atlas.Image = std::move(image);
}

int StyleFor(const FaceFile& face, const FaceTraits& traits, bool bold, bool italic, bool underline, bool strikethrough) {
  int style = TTF_STYLE_NORMAL;
  int wanted = bold ? std::max(traits.Weight, kWeightBold) : traits.Weight;
  // A face lighter than asked is emboldened, one upright when asked slanted is slanted.
  if (wanted >= kWeightBold && face.Weight < kWeightBold) style |= TTF_STYLE_BOLD;
  if (italic && face.Slant == kSlantRoman) style |= TTF_STYLE_ITALIC;
  if (underline) style |= TTF_STYLE_UNDERLINE;
  if (strikethrough) style |= TTF_STYLE_STRIKETHROUGH;
  return style;
}

}  // namespace

namespace {

// Glyph sets already made, by the face name, size and style asked for:
// the console's font and the game's Verdana 8 are the same glyphs, and a
// reset makes the console's font again.
std::map<std::string, std::shared_ptr<GlyphSet>> madeSets;

TTF_Font* OpenStyledFace(const GlyphSet& set) {
  TTF_Font* font = OpenFace(set.Face, set.Traits, set.Size);
  if (!font) return nullptr;
  TTF_SetFontStyle(font, set.Style);
  TTF_SetFontKerning(font, 0);
  return font;
}

// The advances and line height that layout needs, without a picture.
void MeasureGlyphs(GlyphSet& set, TTF_Font* font) {
  set.LineHeight = TTF_FontHeight(font);
  for (int byte = 0; byte < 256; ++byte) {
    uint32_t code = CodePointOfByte(static_cast<unsigned char>(byte));
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (Renderable(code) && TTF_GlyphIsProvided32(font, code) &&
        TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance) == 0)
      set.Glyphs[byte].Advance = advance;
  }
}

// Everything the pictures are made from: the libraries that make them,
// the face file's contents and how the face is opened. The number at the
// start goes up whenever this file makes its pictures differently.
std::string CacheKeyOf(GlyphSet& set) {
  if (!set.CacheKey.empty()) return set.CacheKey;
  const std::string* bytes = FontFileBytes(set.Face.Path);
  if (!bytes) return "";
  const SDL_version* ttf = TTF_Linked_Version();
  int ft[3] = {0, 0, 0}, hb[3] = {0, 0, 0};
  TTF_GetFreeTypeVersion(&ft[0], &ft[1], &ft[2]);
  TTF_GetHarfBuzzVersion(&hb[0], &hb[1], &hb[2]);
  char key[320];
  std::snprintf(key, sizeof key,
                "glyph atlas 1 width %d dpi %d ttf %d.%d.%d freetype %d.%d.%d harfbuzz %d.%d.%d face %016llx %zu "
                "index %d size %d style %d fixed %d",
                int(kAtlasWidth), kDpi, ttf->major, ttf->minor, ttf->patch, ft[0], ft[1], ft[2], hb[0], hb[1], hb[2],
                static_cast<unsigned long long>(ContentHash(*bytes)), bytes->size(), set.Face.Index, int(set.Size),
                set.Style, set.Traits.Fixed ? 1 : 0);
  set.CacheKey = key;
  return set.CacheKey;
}

// The set's glyphs and picture as an earlier run made them, asked once.
bool TakeCachedPictures(GlyphSet& set) {
  if (set.CacheLooked) return false;
  set.CacheLooked = true;
  std::string key = CacheKeyOf(set);
  GlyphPictures pictures;
  if (key.empty() || !ReadCachedGlyphs(key, pictures)) return false;
  set.LineHeight = pictures.LineHeight;
  std::copy(pictures.Glyphs, pictures.Glyphs + 256, set.Glyphs);
  set.Image = std::make_shared<const ImagePixels>(std::move(pictures.Image));
  set.Measured = true;
  return true;
}

void KeepPictures(GlyphSet& set) {
  std::string key = CacheKeyOf(set);
  if (key.empty() || !set.Image) return;
  GlyphPictures pictures;
  pictures.LineHeight = set.LineHeight;
  std::copy(set.Glyphs, set.Glyphs + 256, pictures.Glyphs);
  pictures.Image = *set.Image;
  KeepCachedGlyphs(key, pictures);
}

// The same face opened the same way gives the same glyphs each time.
const GlyphSet* MeasuredSet(GlyphAtlas* atlas) {
  if (!atlas || !atlas->Set) return nullptr;
  GlyphSet& set = *atlas->Set;
  if (!set.Measured && !set.Face.Path.empty() && !TakeCachedPictures(set))
    if (TTF_Font* font = OpenStyledFace(set)) {
      MeasureGlyphs(set, font);
      TTF_CloseFont(font);
    }
  set.Measured = true;
  return &set;
}

const GlyphSet* DrawableSet(GlyphAtlas* atlas) {
  if (!atlas || !atlas->Set) return nullptr;
  GlyphSet& set = *atlas->Set;
  if (!set.Image && !set.Face.Path.empty() && !TakeCachedPictures(set)) {
    if (TTF_Font* font = OpenStyledFace(set)) {
      Rasterise(set, font);
      TTF_CloseFont(font);
      set.Measured = true;
      KeepPictures(set);
    }
    if (!set.Image) set.Face.Path.clear();  // the face went away: the font draws nothing
  }
  return set.Image ? &set : nullptr;
}

std::string AtlasKey(const std::string& name, int16_t size, bool bold, bool italic, bool underline,
                     bool strikethrough) {
  std::string key = name;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key + "/" + NumberText(size) + "/" + (bold ? "b" : "") + (italic ? "i" : "") + (underline ? "u" : "") +
         (strikethrough ? "s" : "");
}

}  // namespace

void* CreateGlyphAtlas(const std::string& name, int16_t size, bool bold, bool italic, bool underline,
                       bool strikethrough) {
  std::string key = AtlasKey(name, size, bold, italic, underline, strikethrough);
  auto made = madeSets.find(key);
  if (made != madeSets.end()) return new GlyphAtlas{made->second};
  auto* atlas = new GlyphAtlas{std::make_shared<GlyphSet>()};
  if (!TTF_WasInit() && TTF_Init() != 0) {
    WriteLog("No font rasteriser: " + std::string(TTF_GetError()), 1);
    return atlas;
  }
  GlyphSet& set = *atlas->Set;
  set.Traits = TraitsFor(name);
  set.Size = size;
  set.Face = MatchFace(name, set.Traits, bold, italic);
  TTF_Font* font = OpenFace(set.Face, set.Traits, size);
  if (!font) {
    set.Face = MatchFace("", set.Traits, bold, italic);
    font = OpenFace(set.Face, set.Traits, size);
  }
  // Without a face every text of the game would be missing and the run
  // would look like a success: it ends with the reason instead, as with a
  // missing archive (on Windows, a zip unpacked without its fonts folder).
  if (!font) {
    std::string reason = "No face for the font " + name + " " + NumberText(size) + ": " +
                         (set.Face.Path.empty() ? "none is installed" : set.Face.Path + " cannot be read");
    delete atlas;
    throw GameError(kErrFileNotFound, reason);
  }
  set.Style = StyleFor(set.Face, set.Traits, bold, italic, underline, strikethrough);
  TTF_SetFontStyle(font, set.Style);
  TTF_SetFontKerning(font, 0);
  set.File = set.Face.Path;
  TTF_CloseFont(font);
  madeSets.emplace(key, atlas->Set);
  return atlas;
}

void ForgetAtlasTexture(void* handle) {
  if (auto* atlas = static_cast<GlyphAtlas*>(handle)) atlas->Texture = nullptr;
}

void DrawGlyphs(void* handle, const std::string& text, int32_t x, int32_t y, PackedColor color, const Rect& clip) {
  auto* atlas = static_cast<GlyphAtlas*>(handle);
  if (clip.Right <= clip.Left || clip.Bottom <= clip.Top) return;
  const GlyphSet* set = DrawableSet(atlas);
  if (!set) return;
  if (!atlas->Texture) atlas->Texture = CreateDeviceTexture(*set->Image);
  DeviceCopy copies[256];
  int32_t count = 0;
  int32_t penX = x, lineTop = y;
  auto flush = [&] {
    DeviceDrawCopies(atlas->Texture, copies, count, color, clip);
    count = 0;
  };
  for (size_t i = 0; i < text.size() && lineTop < clip.Bottom; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      penX = x;
      lineTop += set->LineHeight;
      continue;
    }
    const Glyph& glyph = set->Glyphs[c];
    bool visible = glyph.Src.Right > glyph.Src.Left && penX < clip.Right && lineTop + set->LineHeight > clip.Top;
    if (visible) {
      copies[count++] = {glyph.Src, penX + glyph.OffsetX, lineTop + glyph.OffsetY};
      if (count == 256) flush();
    }
    penX += glyph.Advance;
  }
  flush();
}

int32_t GlyphTextWidth(void* handle, const std::string& text) {
  const GlyphSet* set = MeasuredSet(static_cast<GlyphAtlas*>(handle));
  if (!set) return 0;
  int32_t widest = 0, line = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line = 0;
      continue;
    }
    line += set->Glyphs[c].Advance;
    widest = std::max(widest, line);
  }
  return widest;
}

int32_t GlyphLineHeight(void* handle) {
  const GlyphSet* set = MeasuredSet(static_cast<GlyphAtlas*>(handle));
  return set ? set->LineHeight : 0;
}

std::string GlyphFaceFile(void* handle) {
  auto* atlas = static_cast<GlyphAtlas*>(handle);
  return atlas && atlas->Set ? atlas->Set->File : "";
}
