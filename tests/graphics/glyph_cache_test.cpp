// The glyph cache's files read back as written, and every damaged, cut,
// oversized or foreign file is refused, so that it is made again.
#include "graphics/glyph_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "test_support.h"

namespace {

// Gives a small picture whose glyphs lie inside it: 'A' takes columns 0 to 4 and 'B' columns 5 to
// 8. The offset of -1 makes sure that a signed field survives the trip through the file. Each call
// builds a new copy, so a test may spoil its own without touching another's.
GlyphPictures Sample() {
  GlyphPictures pictures;
  pictures.LineHeight = 13;
  pictures.Image.Width = 512;
  pictures.Image.Height = 3;
  pictures.Image.Pixels.assign(512 * 3, 0x00FFFFFF);
  // Only the alpha differs from pixel to pixel, so a shifted or swapped level shows up: index 7
  // gets alpha 7, and index 259 wraps round to 3.
  for (size_t i = 0; i < pictures.Image.Pixels.size(); i += 7) pictures.Image.Pixels[i] = uint32_t(i % 256) << 24 | 0xFFFFFF;
  pictures.Glyphs['A'] = {{0, 0, 5, 3}, -1, 2, 7};
  pictures.Glyphs['B'] = {{5, 0, 9, 2}, 0, 1, 6};
  pictures.Glyphs[' '].Advance = 4;
  return pictures;
}

// Compares all 256 entries, also those Sample leaves alone, so that a file may not bring in stray
// glyphs.
void ExpectSame(const GlyphPictures& a, const GlyphPictures& b) {
  EXPECT_EQ(a.LineHeight, b.LineHeight);
  EXPECT_EQ(a.Image.Width, b.Image.Width);
  EXPECT_EQ(a.Image.Height, b.Image.Height);
  EXPECT_EQ(a.Image.Pixels, b.Image.Pixels);
  for (int i = 0; i < 256; ++i) {
    const Glyph &x = a.Glyphs[i], &y = b.Glyphs[i];
    EXPECT_TRUE(x.Src.Left == y.Src.Left && x.Src.Top == y.Src.Top && x.Src.Right == y.Src.Right &&
                x.Src.Bottom == y.Src.Bottom && x.OffsetX == y.OffsetX && x.OffsetY == y.OffsetY &&
                x.Advance == y.Advance)
        << i;
  }
}

TEST(GlyphCache, AFileReadsBackAsWrittenAndOnlyForItsKey) {
  const std::string key = "glyph atlas 1 face 0123 size 9";
  std::string bytes = PackGlyphPictures(key, Sample());
  GlyphPictures read;
  ASSERT_TRUE(UnpackGlyphPictures(bytes, key, read));
  ExpectSame(read, Sample());
  // The key has to match in full: here one character is added, and below the length is the same
  // but the last character differs.
  EXPECT_FALSE(UnpackGlyphPictures(bytes, key + "0", read));
  EXPECT_FALSE(UnpackGlyphPictures(bytes, "glyph atlas 1 face 0123 size 8", read));
}

TEST(GlyphCache, DamagedFilesAreRefused) {
  const std::string key = "k";
  const std::string good = PackGlyphPictures(key, Sample());
  // Packed by the real packer, this file is undamaged. Its glyph ends at column 514 of a picture
  // 512 wide, so the refusal must come from the bounds of the rectangle.
  GlyphPictures outOfPicture = Sample();
  outOfPicture.Glyphs['C'] = {{510, 0, 514, 2}, 0, 0, 4};
  GlyphPictures noRows = Sample();
  noRows.Image.Height = 0;
  noRows.Image.Pixels.clear();
  // With a key of one character, the moved glyph's byte is 8 + 4 + 1 + 4 + 65 * 28 = 1837.
  const struct {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 1)},
      {"cut to the header", good.substr(0, 20)},
      {"a byte more", good + "x"},
      {"a level changed", [&] { std::string b = good; b[b.size() - 100] ^= 1; return b; }()},
      {"a glyph moved", [&] { std::string b = good; b[8 + 4 + key.size() + 4 + 'A' * 28] ^= 2; return b; }()},
      {"the check changed", [&] { std::string b = good; b.back() ^= 0x80; return b; }()},
      {"another kind of file", "\x89PNG" + good.substr(4)},
      {"a glyph outside the picture", PackGlyphPictures(key, outOfPicture)},
      {"no picture", PackGlyphPictures(key, noRows)},
  };
  for (const auto& c : cases) {
    GlyphPictures read = Sample();
    // None of the files holds this height (Sample's is 13), so a reader that fills in its result
    // before it has finished checking is caught.
    read.LineHeight = -5;
    EXPECT_FALSE(UnpackGlyphPictures(c.Bytes, key, read)) << c.Name;
    EXPECT_EQ(read.LineHeight, -5) << c.Name;  // left as it was
  }
}

// Whole runs against one cache folder: the run that makes the cache, the one
// that reads it and the one that finds it damaged all show the same picture.
TEST(GlyphCache, CachedGlyphsDrawWhatFreshOnesDraw) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows game keeps its cache in the player's local application data, which a test cannot "
                  "point elsewhere";
#else
  std::string cache = MakeTempFolder("glyph-cache-home");
  const char* before = std::getenv("XDG_CACHE_HOME");
  // Copied before setenv, which may invalidate the text getenv pointed to. Afterwards the pointer
  // only tells whether the variable was set.
  std::string kept = before ? before : "";
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  // Each run gets a new game folder, so the cache is all that one run hands to the next. The
  // pictures are compared as whole files, byte for byte.
  auto shot = [&](const std::string& name) {
    std::string folder = MakeTempFolder("glyph-cache-" + name);
    EXPECT_TRUE(CopyGameArchives(folder));
    ScriptOptions options;
    options.Shots = {"30:menu.png"};
    options.DumpState = false;
    GameRun run = RunScript(folder, "", 40, options);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    return ReadFile(folder + "menu.png");
  };
  std::string fresh = shot("fresh");
  std::vector<std::string> files = FolderNames(cache + "skyrattler/");
  // Without a file here the cached run would only be a second fresh one and prove nothing.
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(shot("cached"), fresh);
  for (const std::string& file : files) {
    std::string bytes = ReadFile(cache + "skyrattler/" + file);
    ASSERT_GT(bytes.size(), 400u);
    // Xor with a value other than zero is sure to change the byte, whatever it held.
    bytes[bytes.size() / 2] ^= 0x55;
    WriteFile(cache + "skyrattler/" + file, bytes);
  }
  EXPECT_EQ(shot("damaged"), fresh);
  // Runs on whatever the damaged run left in the cache, so the order of these shots matters.
  EXPECT_EQ(shot("remade"), fresh);
  // An unset variable and an empty one both leave the kept text empty, so the pointer decides
  // which of the two to restore.
  if (before)
    setenv("XDG_CACHE_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
#endif
}

}  // namespace
