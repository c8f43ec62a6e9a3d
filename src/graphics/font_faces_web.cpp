// A web page has no fontconfig: the DejaVu faces the game was drawn with
// are packed with the page, at the very paths the desktop finds them.
#include "graphics/font_faces.h"

// Any family name falls back on its generic face, as fontconfig does when
// the family is not installed.
FaceFile MatchFace(const std::string&, const FaceTraits& traits, bool bold, bool) {
  return DesignedFace(kDejaVuFolder, traits, bold);
}
