// The DejaVu faces a build carries with it (the web page, the Windows zip),
// chosen by the same traits that fontconfig weighs on the desktop.
#include <algorithm>

#include "graphics/font_faces.h"

FaceFile ShippedFace(const std::string& folder, const FaceTraits& traits, bool bold) {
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
