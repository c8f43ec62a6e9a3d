// Whether there is a display to draw on, asked by every drawing call.
#include "graphics/screen.h"

namespace {

bool displayReady = false;

}  // namespace

bool DisplayReady() { return displayReady; }

void SetDisplayReady(bool ready) { displayReady = ready; }
