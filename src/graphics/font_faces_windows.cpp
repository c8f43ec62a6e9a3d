// Windows has no fontconfig, and neither a bare Windows nor Wine has the
// DejaVu faces that the desktop picks: the zip carries them in a fonts
// folder beside the executable, so the picture is the same everywhere.
#include "graphics/font_faces.h"
#include "platform/launch.h"

// Any family name falls back on its generic face, as fontconfig does when
// the family is not installed; a slant is made by the rasteriser.
FaceFile MatchFace(const std::string&, const FaceTraits& traits, bool bold, bool) {
  return DesignedFace(ExecutableFolder() + "fonts/", traits, bold);
}
