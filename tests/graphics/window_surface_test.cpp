// The window drawn by the processor, on SDL's dummy video driver: the
// picture reaches the window's pixels shaded by the ramp's top level, only
// changed tiles are sent again, and a resize lays the bars out anew.
#include <SDL.h>
#include <gtest/gtest.h>

#include "graphics/render_device.h"

namespace {

SDL_Window* GameWindow() {
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

uint32_t WindowPixel(SDL_Window* window, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  return static_cast<const uint32_t*>(surface->pixels)[size_t(y) * surface->pitch / 4 + x] & 0xFFFFFF;
}

void SetWindowPixel(SDL_Window* window, int x, int y, uint32_t colour) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  static_cast<uint32_t*>(surface->pixels)[size_t(y) * surface->pitch / 4 + x] = colour;
}

struct Ramp {
  uint8_t Red[256], Green[256], Blue[256];
  Ramp() {
    for (int i = 0; i < 256; ++i) Red[i] = Green[i] = Blue[i] = uint8_t(i);
    Red[255] = 128;  // the window shades by the top level alone
  }
};

TEST(WindowSurface, SendsOnlyChangesAndLaysOutTheBarsAgainAfterAResize) {
  if (SDL_strcmp(SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "", "dummy") != 0)
    GTEST_SKIP() << "needs SDL's dummy video driver";
  DisplayOptions options;
  options.Windowed = true;
  options.Renderer = RendererChoice::Software;
  options.WindowWidth = 1000;
  options.WindowHeight = 600;
  OpenRenderDevice(options, 640, 480);
  SDL_Window* window = GameWindow();
  ASSERT_NE(window, nullptr);
  Ramp ramp;
  DeviceClear();
  DeviceFillRect({0, 0, 640, 480}, 0xFFFFFFFFu);
  DevicePresent(ramp.Red, ramp.Green, ramp.Blue);
  // 1000 x 600 shows the picture 800 x 600 from x = 100.
  EXPECT_EQ(WindowPixel(window, 50, 300), 0x000000u) << "bar";
  EXPECT_EQ(WindowPixel(window, 500, 300), 0x80FFFFu) << "white through the ramp";

  // Marks in the window stay where the next frame changes nothing...
  SetWindowPixel(window, 500, 300, 0x123456);
  SetWindowPixel(window, 126, 7, 0x123456);
  DeviceClear();
  DeviceFillRect({0, 0, 640, 480}, 0xFFFFFFFFu);
  DevicePresent(ramp.Red, ramp.Green, ramp.Blue);
  EXPECT_EQ(WindowPixel(window, 500, 300), 0x123456u) << "an unchanged frame sends nothing";
  // ...and go where one pixel of their tile changes.
  DeviceClear();
  DeviceFillRect({0, 0, 640, 480}, 0xFFFFFFFFu);
  DeviceFillRect({20, 0, 21, 1}, 0xFF000000u);
  DevicePresent(ramp.Red, ramp.Green, ramp.Blue);
  EXPECT_EQ(WindowPixel(window, 126, 7), 0x80FFFFu) << "the changed tile is sent again";
  EXPECT_EQ(WindowPixel(window, 500, 300), 0x123456u) << "the others are not";

  // 800 x 900 shows it 800 x 600 from y = 150: the same frame, laid out anew.
  SDL_SetWindowSize(window, 800, 900);
  DevicePresent(ramp.Red, ramp.Green, ramp.Blue);
  EXPECT_EQ(WindowPixel(window, 400, 50), 0x000000u) << "bar above";
  EXPECT_EQ(WindowPixel(window, 400, 850), 0x000000u) << "bar below";
  EXPECT_EQ(WindowPixel(window, 50, 300), 0x80FFFFu);
  EXPECT_EQ(WindowPixel(window, 25, 150), 0x000000u) << "the black pixel, stretched";
  CloseRenderDevice();
  ReleaseVideoSystem();
}

}  // namespace
