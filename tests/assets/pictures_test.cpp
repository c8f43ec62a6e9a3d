// The pictures are see-through where the game lays them over the scene,
// solid where they must cover it, stand on the ground line, and tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "assets_fixture.h"

namespace {
Picture Load(const std::string& name) {
  auto it = GraphicsMembers().find(name + ".bmp");
  return it == GraphicsMembers().end() ? Picture{} : DecodeBmp(it->second);
}

struct Sheet {
  const char* Name;
  int FrameW, FrameH;
};

// Every animation frame of every sprite sheet, cut as the game cuts it.
const Sheet Sprites[] = {
    {"chopper", 98, 48},        {"bomb", 32, 32},         {"blast", 64, 64},          {"soldier", 32, 32},
    {"tank", 88, 64},           {"bullet", 16, 16},       {"crate", 32, 32},          {"chute", 32, 32},
    {"missstar", 16, 16},       {"logo", 88, 88},         {"classic_chopper", 85, 49}, {"classic_bomb", 31, 31},
    {"classic_soldier", 29, 29},
};

std::vector<std::string> Frames(const Picture& pic, const Sheet& s) {
  std::vector<std::string> frames;
  for (int fy = 0; fy + s.FrameH <= pic.H; fy += s.FrameH)
    for (int fx = 0; fx + s.FrameW <= pic.W; fx += s.FrameW) {
      std::string f;
      for (int y = fy; y < fy + s.FrameH; ++y)
        for (int x = fx; x < fx + s.FrameW; ++x) f += std::to_string(PixelAt(pic, x, y)) + ",";
      frames.push_back(f);
    }
  return frames;
}

int LowestOpaqueRow(const Picture& pic, int x0, int w) {
  for (int y = pic.H - 1; y >= 0; --y)
    for (int x = x0; x < x0 + w; ++x)
      if (!SeeThrough(pic, x, y)) return y;
  return -1;
}

int ColumnDifference(const Picture& pic, int a, int b) {
  int diff = 0;
  for (int y = 0; y < pic.H; ++y) {
    uint32_t p = PixelAt(pic, a, y), q = PixelAt(pic, b, y);
    for (int shift : {0, 8, 16}) diff += std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255));
  }
  return diff;
}
}  // namespace

TEST(Pictures, SpriteFramesAreSeeThroughAtTheirCornersAndAllDiffer) {
  for (const Sheet& s : Sprites) {
    SCOPED_TRACE(s.Name);
    Picture pic = Load(s.Name);
    ASSERT_GT(pic.W, 0);
    auto frames = Frames(pic, s);
    for (int fy = 0; fy + s.FrameH <= pic.H; fy += s.FrameH)
      for (int fx = 0; fx + s.FrameW <= pic.W; fx += s.FrameW) {
        int r = fx + s.FrameW - 1, b = fy + s.FrameH - 1;
        EXPECT_TRUE(SeeThrough(pic, fx, fy) && SeeThrough(pic, r, fy)) << "top corners of frame at " << fx << "," << fy;
        bool reachesBottom = std::string(s.Name) == "chute" || std::string(s.Name) == "blast";  // lines, fire
        if (!reachesBottom) {
          EXPECT_TRUE(SeeThrough(pic, fx, b) && SeeThrough(pic, r, b)) << "bottom corners of frame at " << fx << "," << fy;
        }
        int solid = 0;
        for (int y = fy; y <= b; ++y)
          for (int x = fx; x <= r; ++x) solid += !SeeThrough(pic, x, y);
        EXPECT_GT(solid, s.FrameW * s.FrameH / 40) << "frame at " << fx << "," << fy << " is nearly empty";
      }
    EXPECT_EQ(std::set<std::string>(frames.begin(), frames.end()).size(), frames.size())
        << "two animation frames are the same picture";
  }
}

TEST(Pictures, GroundAndAboutPicturesAreSolidAndBackdropsShowTheSky) {
  for (const char* name : {"ground1", "ground2", "crewshot", "crewshot2"}) {
    Picture pic = Load(name);
    ASSERT_GT(pic.W, 0) << name;
    EXPECT_EQ(std::count(pic.Rgb.begin(), pic.Rgb.end(), 0xFF00FFu), 0) << name << " has see-through holes";
  }
  // Hills and the classic landscape: sky above, solid land at the bottom
  // (the game draws the sky first and the ground strip over the hills' foot).
  struct Band { const char* Name; int SolidFrom; };
  for (Band band : {Band{"bg", 150}, Band{"bg2", 150}, Band{"classic_bg", 120}}) {
    SCOPED_TRACE(band.Name);
    Picture pic = Load(band.Name);
    ASSERT_GT(pic.W, 0);
    for (int x = 0; x < pic.W; ++x) {
      EXPECT_TRUE(SeeThrough(pic, x, 0)) << "sky at column " << x;
      for (int y = band.SolidFrom; y < pic.H; ++y)
        if (SeeThrough(pic, x, y)) {
          ADD_FAILURE() << "hole at " << x << "," << y;
          return;
        }
    }
  }
  Picture clouds = Load("bgcloud");
  ASSERT_GT(clouds.W, 0);
  for (int x = 0; x < clouds.W; ++x) EXPECT_TRUE(SeeThrough(clouds, x, clouds.H - 1)) << "clouds reach the bottom at " << x;
}

// A colour a shade away from the key would show as a pink fringe instead of
// turning see-through.
TEST(Pictures, NoPixelIsAlmostTheTransparentMagenta) {
  for (const auto& [name, bytes] : GraphicsMembers()) {
    Picture pic = DecodeBmp(bytes);
    if (pic.W == 0) continue;
    int near = 0;
    for (uint32_t c : pic.Rgb) {
      int r = c >> 16, g = (c >> 8) & 255, b = c & 255;
      near += c != 0xFF00FFu && r > 200 && g < 60 && b > 200;
    }
    EXPECT_EQ(near, 0) << name;
  }
}

TEST(Pictures, SpritesStandOnTheGroundLine) {
  Picture soldier = Load("soldier"), tank = Load("tank"), blast = Load("blast");
  ASSERT_GT(soldier.W * tank.W * blast.W, 0);
  for (int f = 0; f < 4; ++f) {
    int lowest = -1;
    for (int y = f * 32 + 31; y >= f * 32 && lowest < 0; --y)
      for (int x = 0; x < 32; ++x)
        if (!SeeThrough(soldier, x, y)) lowest = y - f * 32;
    EXPECT_EQ(lowest, 31) << "soldier frame " << f << " floats";
  }
  for (int f = 0; f < 3; ++f) EXPECT_EQ(LowestOpaqueRow(tank, f * 88, 88), 63) << "tank frame " << f;
  for (int f = 0; f < 5; ++f) EXPECT_GE(LowestOpaqueRow(blast, f * 64, 64), 60) << "blast frame " << f;
}

TEST(Pictures, ChopperColumnsFaceTheirWayAndTheTankFiresFromItsMuzzle) {
  Picture chopper = Load("chopper");
  ASSERT_GT(chopper.W, 0);
  for (int row = 0; row < 4; ++row) {
    // The cabin is the heavy end: left of centre in column 0 (flying left),
    // right of centre in column 98.
    for (int column : {0, 98}) {
      long sum = 0, count = 0;
      for (int y = row * 48 + 12; y < row * 48 + 40; ++y)
        for (int x = column; x < column + 98; ++x)
          if (!SeeThrough(chopper, x, y)) sum += x - column, ++count;
      ASSERT_GT(count, 0);
      if (column == 0) {
        EXPECT_LT(sum / count, 49) << "row " << row;
      } else {
        EXPECT_GT(sum / count, 49) << "row " << row;
      }
    }
  }
  // Shells leave 68 pixels in and 3 down from the tank's corner.
  Picture tank = Load("tank");
  ASSERT_GT(tank.W, 0);
  for (int f = 0; f < 3; ++f) {
    bool muzzle = false;
    for (int y = 0; y <= 6; ++y)
      for (int x = f * 88 + 65; x <= f * 88 + 71; ++x) muzzle |= !SeeThrough(tank, x, y);
    EXPECT_TRUE(muzzle) << "tank frame " << f;
  }
}

TEST(Pictures, StarIsWhiteSoTheGameCanTintIt) {
  Picture star = Load("missstar");
  ASSERT_GT(star.W, 0);
  EXPECT_EQ(PixelAt(star, 8, 8), 0xFFFFFFu);
  for (uint32_t c : star.Rgb) {
    bool grey = (c >> 16) == (c & 255) && ((c >> 8) & 255) == (c & 255);
    EXPECT_TRUE(c == 0xFF00FFu || grey) << std::hex << c;
  }
}

// The game lays these side by side; the seam between the last and the first
// column must be no rougher than the picture's own column-to-column changes.
TEST(Pictures, BackdropsTileWithoutASeam) {
  for (const char* name : {"bg", "bg2", "bgcloud", "ground1", "ground2"}) {
    Picture pic = Load(name);
    ASSERT_GT(pic.W, 0) << name;
    std::vector<int> steps;
    for (int x = 0; x + 1 < pic.W; ++x) steps.push_back(ColumnDifference(pic, x, x + 1));
    std::sort(steps.begin(), steps.end());
    int typical = steps[steps.size() * 97 / 100];
    EXPECT_LE(ColumnDifference(pic, pic.W - 1, 0), typical) << name;
  }
}
