// The faces the game was drawn with: DejaVu Sans Mono for "Terminal",
// DejaVu Sans for "Arial Black" and "Verdana", bold where the face is heavy.
#include <algorithm>

#include "graphics/font_faces.h"

// A slant is made by the rasteriser: the upright files are the designed ones.
FaceFile DesignedFace(const std::string& folder, const FaceTraits& traits, bool bold) {
  FaceFile found;
  int weight = bold ? std::max(traits.Weight, kWeightBold) : traits.Weight;
  bool heavy = weight >= kWeightBold;
  std::string file = traits.Fixed ? (heavy ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf")
                                  : (heavy ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  found.Path = folder + file;
  found.Weight = heavy ? kWeightBold : kWeightRegular;
  found.Slant = kSlantRoman;
  return found;
}
