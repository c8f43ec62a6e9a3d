// Where the game's faces come from: the installed face that stands in for
// each of "Terminal", "Arial Black" and "Verdana". The game was drawn with
// the DejaVu faces (font_faces.cpp names the file for each): a web page
// has them packed beside it (font_faces_web.cpp), the Windows zip in a
// fonts folder beside the executable (font_faces_windows.cpp), the desktop
// takes them from the fonts package the game depends on and asks
// fontconfig only when they are missing (font_faces_desktop.cpp).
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

// The DejaVu file the game was drawn with for a face of these traits, at the
// The folder Debian's fonts-dejavu-core puts the DejaVu files in.
inline constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

// The DejaVu file the game was drawn with for a face of these traits, in
// folder (ending in '/'): kDejaVuFolder, or the fonts folder a build carries.
FaceFile DesignedFace(const std::string& folder, const FaceTraits& traits, bool bold);

// The nearest face for a family name (empty: the generic face alone).
FaceFile MatchFace(const std::string& family, const FaceTraits& traits, bool bold, bool italic);
