// The desktop and the page take their command line as it is; the installed
// desktop game is given its player's folder by its launcher.
#include "platform/launch.h"

#include <SDL.h>

std::vector<std::string> LaunchArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

std::string ExecutableFolder() {
  char* base = SDL_GetBasePath();
  std::string folder = base ? base : "./";
  SDL_free(base);
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool ChooseDefaultDataFolder(std::string& folder, std::string&) {
  folder.clear();
  return true;
}
