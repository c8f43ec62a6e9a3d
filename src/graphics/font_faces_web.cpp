// A web page has no fontconfig: the DejaVu faces that the desktop chooses
// for the game's three faces are packed with the page, at the very paths
// the desktop finds them, and picked here by the same traits.
#include <algorithm>

#include "graphics/font_faces.h"

namespace {

const char* kFolder = "/usr/share/fonts/truetype/dejavu/";

}  // namespace

// Any family name falls back on its generic face, as fontconfig does when
// the family is not installed; a slant is made by the rasteriser.
FaceFile MatchFace(const std::string&, const FaceTraits& traits, bool bold, bool) {
  FaceFile found;
  int weight = bold ? std::max(traits.Weight, kWeightBold) : traits.Weight;
  bool heavy = weight >= kWeightBold;
  std::string file = traits.Fixed ? (heavy ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf")
                                  : (heavy ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  found.Path = kFolder + file;
  found.Weight = heavy ? kWeightBold : kWeightRegular;
  found.Slant = kSlantRoman;
  return found;
}
