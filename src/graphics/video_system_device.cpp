// The video system that a screen target starts and the display stops at the
// end, and the render device's failures, which the targets and textures report.
#include <SDL.h>

#include <cstdio>

#include "graphics/device_state.h"
#include "graphics/render_device.h"
#include "log/log.h"

void FailDevice(int32_t number, const std::string& what) {
  std::string reason = what + ": " + SDL_GetError();
  std::fprintf(stderr, "skyrattler: %s\n", reason.c_str());
  throw GameError(number, reason, "modD3D");
}

void StartVideoSystem() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FailDevice(kErrNotAvailable, "No video");
  device.StartedVideo = true;
}

void ReleaseVideoSystem() {
  if (device.StartedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  device.StartedVideo = false;
}
