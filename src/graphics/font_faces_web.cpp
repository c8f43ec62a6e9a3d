// A web page has no fontconfig: the DejaVu faces that the desktop chooses
// for the game's three faces are packed with the page, at the very paths
// the desktop finds them, and picked here by the same traits.
#include "graphics/font_faces.h"

// Any family name falls back on its generic face, as fontconfig does when
// the family is not installed; a slant is made by the rasteriser.
FaceFile MatchFace(const std::string&, const FaceTraits& traits, bool bold, bool) {
  return ShippedFace("/usr/share/fonts/truetype/dejavu/", traits, bold);
}
