// Readers for the hand-written sources in assets/: the shared palette, pixel
// maps, sound parameters, announcer lines and tunes. Every reader throws on
// a malformed or missing entry, so a broken source stops the build.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "image.h"

using Palette = std::map<std::string, Colour>;
using PixelMaps = std::map<std::string, Image>;
using Params = std::map<std::string, std::map<std::string, double>>;

struct Line {
  std::string File;
  std::string Voice;   // a voice built into flite
  int Pace = 100;      // percent of the voice's own speed
  std::string Text;
};

struct Note {
  int Midi = -1;      // -1 is a rest
  int Steps = 1;      // length in sixteenth notes
};
using Tune = std::map<std::string, std::vector<Note>>;   // voice name -> notes

std::string ReadText(const std::string& path);
Palette LoadPalette(const std::string& path);
PixelMaps LoadPixelMaps(const std::string& path, const Palette& pal);
Params LoadParams(const std::string& path);
std::vector<Line> LoadLines(const std::string& path);
Tune LoadTune(const std::string& path, const std::string& section, double& tempo);

// Lookups that name what is missing.
Colour Pal(const Palette& pal, const std::string& name);
const Image& Map(const PixelMaps& maps, const std::string& name);
double Param(const Params& params, const std::string& section, const std::string& key);
