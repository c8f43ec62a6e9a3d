// The glyph cache's files: a name from the key's hash, then the key itself,
// the line height, every glyph's place and metrics, the picture's alpha
// levels, and a hash of all that before it, checked on reading.
#include "graphics/glyph_cache.h"

#include <cstdio>
#include <cstring>

#include "platform/cache_folder.h"
#include "platform/system.h"

namespace {

constexpr char kMagic[8] = {'S', 'K', 'Y', 'G', 'L', 'Y', 'P', 'H'};
// Far above a real atlas (512 x a few hundred rows of alpha levels).
constexpr size_t kMostCacheBytes = size_t(8) << 20;
// Checked on each side before the two are multiplied.
constexpr int32_t kMostSide = 4096;

// Lowest byte first whatever the machine's order; going through unsigned keeps the bits of
// negative glyph offsets.
void PutI32(std::string& out, int32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(char(uint32_t(value) >> (8 * i)));
}

void PutU64(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(char(value >> (8 * i)));
}

// A read past the end clears Ok, returns 0 and leaves At where it was, so a run of reads needs
// only one check of Ok afterwards. Bytes is a reference: the string must outlive the reader.
struct Reader {
  const std::string& Bytes;
  size_t At = 0;
  bool Ok = true;
  int32_t I32() {
    if (At + 4 > Bytes.size()) return Ok = false, 0;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(uint8_t(Bytes[At + i])) << (8 * i);
    At += 4;
    return int32_t(value);
  }
};

bool Within(const Rect& r, int32_t width, int32_t height) {
  // A glyph without ink, such as the space, has an empty source and is accepted wherever it lies.
  if (r.Right == r.Left && r.Bottom == r.Top) return true;
  return r.Left >= 0 && r.Top >= 0 && r.Left < r.Right && r.Top < r.Bottom && r.Right <= width && r.Bottom <= height;
}

// Two keys with the same hash would share a file; the whole key stored inside tells them apart on
// reading.
std::string CachePath(const std::string& key) {
  std::string folder = GameCacheFolder();
  if (folder.empty()) return "";
  char name[40];
  std::snprintf(name, sizeof name, "glyphs-%016llx.bin", static_cast<unsigned long long>(ContentHash(key)));
  return folder + name;
}

}  // namespace

// Eight bytes a step, each word mixed in by a multiply and a shift: a font
// file of most of a megabyte costs well under a millisecond.
uint64_t ContentHash(const std::string& bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL ^ bytes.size();
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    uint64_t word;
    // Copied because the bytes may not be aligned for a 64-bit read; the word takes the machine's
    // byte order, and so does the hash.
    std::memcpy(&word, bytes.data() + at, 8);
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
    hash ^= hash >> 29;
  }
  // The last zero to seven bytes go in singly: 20 bytes are two words and four of these.
  for (; at < bytes.size(); ++at) hash = (hash ^ uint8_t(bytes[at])) * 0x100000001b3ULL;
  return hash ^ (hash >> 32);
}

std::string PackGlyphPictures(const std::string& key, const GlyphPictures& pictures) {
  std::string out(kMagic, sizeof kMagic);
  PutI32(out, int32_t(key.size()));
  out += key;
  PutI32(out, pictures.LineHeight);
  // Seven numbers for each of 256 glyphs, 7168 bytes, in the order UnpackGlyphPictures reads them.
  for (const Glyph& glyph : pictures.Glyphs)
    for (int32_t value : {glyph.Src.Left, glyph.Src.Top, glyph.Src.Right, glyph.Src.Bottom, glyph.OffsetX,
                          glyph.OffsetY, glyph.Advance})
      PutI32(out, value);
  PutI32(out, pictures.Image.Width);
  PutI32(out, pictures.Image.Height);
  for (uint32_t pixel : pictures.Image.Pixels) out.push_back(char(pixel >> 24));
  // The hash is taken before its own eight bytes are appended.
  PutU64(out, ContentHash(out));
  return out;
}

// Everything is read into a local value and moved out at the end, so a refused file leaves
// pictures as it was.
bool UnpackGlyphPictures(const std::string& bytes, const std::string& key, GlyphPictures& pictures) {
  // The size test also keeps the subtraction below from wrapping.
  if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  std::string body = bytes.substr(0, bytes.size() - 8);
  uint64_t stored = 0;
  for (int i = 0; i < 8; ++i) stored |= uint64_t(uint8_t(bytes[body.size() + i])) << (8 * i);
  if (ContentHash(body) != stored) return false;
  Reader in{body, sizeof kMagic};
  int32_t keySize = in.I32();
  // A body too short for the key compares unequal, so At never moves past the end.
  if (!in.Ok || keySize != int32_t(key.size()) || body.compare(in.At, key.size(), key) != 0) return false;
  in.At += key.size();
  GlyphPictures read;
  read.LineHeight = in.I32();
  for (Glyph& glyph : read.Glyphs) {
    // Braces guarantee that the four reads run left to right; function arguments would not.
    glyph.Src = {in.I32(), in.I32(), in.I32(), in.I32()};
    glyph.OffsetX = in.I32();
    glyph.OffsetY = in.I32();
    glyph.Advance = in.I32();
  }
  int32_t width = in.I32(), height = in.I32();
  // The rest of the body must be exactly one byte per pixel, so the loop below needs no bounds
  // check.
  if (!in.Ok || width <= 0 || height <= 0 || width > kMostSide || height > kMostSide ||
      body.size() - in.At != size_t(width) * size_t(height))
    return false;
  for (const Glyph& glyph : read.Glyphs)
    if (!Within(glyph.Src, width, height)) return false;
  read.Image.Width = width;
  read.Image.Height = height;
  read.Image.Pixels.resize(size_t(width) * size_t(height));
  for (size_t i = 0; i < read.Image.Pixels.size(); ++i)
    read.Image.Pixels[i] = uint32_t(uint8_t(body[in.At + i])) << 24 | 0x00FFFFFF;
  pictures = std::move(read);
  return true;
}

// No cache folder, no file and a refused file all give false, on which the caller rasterises the
// glyphs itself.
bool ReadCachedGlyphs(const std::string& key, GlyphPictures& pictures) {
  std::string path = CachePath(key), bytes;
  return !path.empty() && ReadFileContents(path, bytes, kMostCacheBytes) && UnpackGlyphPictures(bytes, key, pictures);
}

void KeepCachedGlyphs(const std::string& key, const GlyphPictures& pictures) {
  // Reading back makes every pixel white, so a picture with any other colour is not written at
  // all.
  for (uint32_t pixel : pictures.Image.Pixels)
    if ((pixel & 0x00FFFFFF) != 0x00FFFFFF) return;  // only alpha is kept
  std::string path = CachePath(key);
  if (path.empty()) return;
  RemoveLeftoverTemporaries(path);
  ReplaceFileContents(path, PackGlyphPictures(key, pictures));
}
