// The desktop's cache folder: the one the freedesktop base directories name.
#include <cstdlib>

#include "platform/cache_folder.h"
#include "platform/system.h"

std::string GameCacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::string base;
  // A relative path there is to be ignored, as if it were unset.
  if (cache && cache[0] == '/') {
    base = cache;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return "";
    base = std::string(home) + "/.cache";
  }
  if (!MakeFolder(base)) return "";
  std::string folder = base + "/skyrattler";
  return MakeFolder(folder) ? folder + "/" : "";
}
