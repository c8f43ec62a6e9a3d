// Readers the asset tests share: the built archives, BMP pixels and WAV
// samples, read straight from the archive members' bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline const std::string BuildDir = SKYRATTLER_BUILD_DIR;
inline const std::string SourceDir = SKYRATTLER_SOURCE_DIR;

// Members by name; a malformed archive fails the calling test (the checks
// run inside) and gives an empty map.
std::map<std::string, std::string> ReadArchive(const std::string& path);
const std::map<std::string, std::string>& GraphicsMembers();
const std::map<std::string, std::string>& SoundMembers();

struct Picture {
  int W = 0, H = 0;
  std::vector<uint32_t> Rgb;  // 0xRRGGBB, top row first
};
inline uint32_t PixelAt(const Picture& pic, int x, int y) { return pic.Rgb[static_cast<size_t>(y) * pic.W + x]; }
inline bool SeeThrough(const Picture& pic, int x, int y) { return PixelAt(pic, x, y) == 0xFF00FFu; }
// 24-bit uncompressed BMP; W stays 0 for anything else.
Picture DecodeBmp(const std::string& bytes);

struct Sound {
  int Format = 0, Channels = 0, Rate = 0, Bits = 0;
  std::vector<int16_t> Samples;
};
Sound DecodeWav(const std::string& bytes);

// Runs a program with arguments (no shell) and returns its exit status.
int RunProgram(const std::vector<std::string>& argv, std::string* errors = nullptr);
