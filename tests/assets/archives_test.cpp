// The built archives hold exactly the pictures and sounds the game loads, at
// the sizes the game draws them.
#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "test_support.h"

namespace {
// Compares the packed archives with fixed lists of pictures and sounds, and checks the desktop
// icon files on disk. GraphicsMembers and SoundMembers supply the member bytes; bitmaps go through
// DecodeBmp, while PNG sizes are read straight from the header with BigEndian. Presence checks
// together with an exact member count make each archive match its list, neither short nor over.
struct Expected {
  const char* Name;
  int W, H;
};

// Sizes follow from how the game cuts and draws each picture.
const Expected Pictures[] = {
    {"chopper.bmp", 196, 192},   {"bomb.bmp", 32, 32},           {"blast.bmp", 512, 64},
    {"soldier.bmp", 32, 128},    {"tank.bmp", 264, 64},          {"bullet.bmp", 16, 16},
    {"crate.bmp", 32, 32},       {"chute.bmp", 32, 32},          {"missstar.bmp", 16, 16},
    {"bgcloud.bmp", 400, 192},   {"bg.bmp", 400, 192},           {"bg2.bmp", 400, 192},
    {"ground1.bmp", 64, 32},     {"ground2.bmp", 64, 32},        {"logo.bmp", 88, 88},
    {"crewshot.bmp", 256, 128},  {"crewshot2.bmp", 256, 128},    {"classic_bg.bmp", 408, 158},
    {"classic_chopper.bmp", 170, 196}, {"classic_bomb.bmp", 31, 93}, {"classic_soldier.bmp", 29, 116},
};

const char* Sounds[] = {"missman.wav", "dropbomb.wav", "popman.wav",   "tankshot.wav",  "drop.wav",
                        "miss.wav",    "hit.wav",      "crate.wav",    "getready.wav",  "ammoup.wav",
                        "fuelup.wav",  "maxammoup.wav", "maxfuelup.wav", "gameover.wav", "title.wav",
                        "logo.mp3"};

// PNG stores its numbers high byte first, so bytes 0, 0, 1, 0 give 256. Each char passes through
// uint8_t because a negative one would spread its sign over the higher bytes. The caller makes
// sure that p + 3 is inside the string.
uint32_t BigEndian(const std::string& b, size_t p) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[p])) << 24 | static_cast<uint8_t>(b[p + 1]) << 16 |
         static_cast<uint8_t>(b[p + 2]) << 8 | static_cast<uint8_t>(b[p + 3]);
}
}  // namespace

TEST(GameArchives, GraphicsHoldEveryPictureAtItsDrawnSize) {
  const auto& members = GraphicsMembers();
  for (const Expected& e : Pictures) {
    SCOPED_TRACE(e.Name);
    auto it = members.find(e.Name);
    ASSERT_NE(it, members.end());
    Picture pic = DecodeBmp(it->second);
    // DecodeBmp leaves W at 0 for data it does not accept, so this line catches a wrong format as
    // well as a wrong width.
    EXPECT_EQ(pic.W, e.W) << "not a 24-bit BMP of the right width";
    EXPECT_EQ(pic.H, e.H);
  }
  // The console background keeps its alpha: a 256 x 128 RGBA PNG.
  auto console = members.find("console.png");
  ASSERT_NE(console, members.end());
  const std::string& png = console->second;
  // Byte 25, the colour type, is the furthest one read below, so the size is checked before any
  // indexing.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(BigEndian(png, 16), 256u);
  EXPECT_EQ(BigEndian(png, 20), 128u);
  EXPECT_EQ(static_cast<uint8_t>(png[25]), 6) << "colour type RGBA";
  // The window icon: a 64 x 64 PNG.
  auto icon = members.find("skyrattler.png");
  ASSERT_NE(icon, members.end());
  ASSERT_GT(icon->second.size(), 26u);
  EXPECT_EQ(icon->second.substr(1, 3), "PNG");
  EXPECT_EQ(BigEndian(icon->second, 16), 64u);
  EXPECT_EQ(BigEndian(icon->second, 20), 64u);
  // The 2 stands for console.png and skyrattler.png, which are not in Pictures: 21 + 2 = 23
  // members.
  EXPECT_EQ(members.size(), std::size(Pictures) + 2) << "a member the game does not use was packed";
}

TEST(GameArchives, SoundHoldsTheFifteenWavesAndTheLogoTune) {
  const auto& members = SoundMembers();
  for (const char* name : Sounds) EXPECT_EQ(members.count(name), 1u) << name;
  EXPECT_EQ(members.size(), std::size(Sounds)) << "a member the game does not use was packed";
}

TEST(GameArchives, DesktopIconsAreWrittenBesideTheBuild) {
  for (int size : {64, 128}) {
    std::string png = ReadFile(BuildDir + "/assets-generated/icons/" + std::to_string(size) + "x" +
                               std::to_string(size) + "/skyrattler.png");
    // The height ends at byte 23, so a longer file can be read without a further check.
    ASSERT_GT(png.size(), 24u) << size;
    EXPECT_EQ(BigEndian(png, 16), static_cast<uint32_t>(size));
    EXPECT_EQ(BigEndian(png, 20), static_cast<uint32_t>(size));
  }
}
