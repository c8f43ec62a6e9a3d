// The desktop's stand-in faces: the DejaVu files the game was drawn with,
// and only where they are missing the face fontconfig chooses among the
// installed fonts, whose choice changes with whatever else is installed.
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "graphics/font_faces.h"
#include "platform/system.h"

FaceFile MatchFace(const std::string& family, const FaceTraits& traits, bool bold, bool italic) {
  FaceFile designed = DesignedFace(kDejaVuFolder, traits, bold);
  if (FileExists(designed.Path)) return designed;
  FaceFile found;
  if (!FcInit()) return found;
  FcPattern* pattern = FcPatternCreate();
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(traits.Generic));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? std::max(traits.Weight, int(FC_WEIGHT_BOLD)) : traits.Weight);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (traits.Fixed) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    found.Path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &found.Index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &found.Weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &found.Slant);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}
