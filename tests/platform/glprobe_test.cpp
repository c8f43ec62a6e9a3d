// The OpenGL question is asked by a child process: the game's own video
// system stays as it was, and once it runs nothing is asked.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/glprobe.h"

namespace {

TEST(OpenGLProbe, AsksInAChildAndLeavesTheVideoSystemAlone) {
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  // The test runs on SDL's dummy video driver, which has no OpenGL.
  EXPECT_EQ(AskOpenGLRenderer(), "");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_EQ(AskOpenGLRenderer(), "");  // too late to ask without loading OpenGL
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
