// Where the game's faces come from: the installed face that stands in for
// each of "Terminal", "Arial Black" and "Verdana". The desktop asks
// fontconfig (font_faces_desktop.cpp); a web page and the Windows zip carry
// the DejaVu faces that the desktop picks (font_faces_web.cpp,
// font_faces_windows.cpp).
#pragma once

#include <string>

// Weights and slants on fontconfig's scale, which both lookups use.
constexpr int kWeightRegular = 80;
constexpr int kWeightBold = 200;
constexpr int kWeightBlack = 210;
constexpr int kSlantRoman = 0;
constexpr int kSlantItalic = 100;

// What one of the game's faces looks like, for the search of a stand-in.
struct FaceTraits {
  const char* Name;
  const char* Generic;  // "monospace" or "sans-serif"
  int Weight;
  bool Fixed;
};

struct FaceFile {
  std::string Path;  // empty when nothing was found
  int Index = 0;
  int Weight = kWeightRegular;
  int Slant = kSlantRoman;
};

// The nearest face for a family name (empty: the generic face alone).
FaceFile MatchFace(const std::string& family, const FaceTraits& traits, bool bold, bool italic);
// The carried DejaVu face of folder (ending in '/') for traits.
FaceFile ShippedFace(const std::string& folder, const FaceTraits& traits, bool bold);
