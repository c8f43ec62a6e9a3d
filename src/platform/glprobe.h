// Which OpenGL renderer the desktop would give the game, asked without
// loading OpenGL into the game itself.
#pragma once

#include <string>

// The OpenGL renderer's name, as its driver reports it; "" when there is no
// answer (no OpenGL, no answer within two seconds, or the video system
// already running: the question must come before the game's own starts).
std::string AskOpenGLRenderer();
