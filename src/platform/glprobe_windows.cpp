// Windows draws with Direct3D or the software renderer, never OpenGL:
// there is no OpenGL renderer to ask about.
#include "platform/glprobe.h"

std::string AskOpenGLRenderer() { return std::string(); }
