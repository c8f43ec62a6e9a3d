// The display: a 640 x 480 back buffer shown full screen (or in a window, or
// offscreen under the harness), and the two calls that bracket every frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/display_options.h"
#include "graphics/screen.h"

void SetDisplayOptions(const DisplayOptions& options);

// The game window as it stands: full screen or not, and its size while it is
// a window. False without a window (headless).
bool GameWindowPlacement(bool& fullscreen, int32_t& width, int32_t& height);

// The help screen's display choices, applied at once; nothing changes
// without a window. The largest scale is the largest whole multiple of the
// picture that fits the desktop's work area.
void SetGameFullscreen(bool fullscreen);
void SetGameWindowSize(int32_t width, int32_t height);
void SetGameIntegerScale(bool on);
int32_t LargestWindowScale();
// False in a web page: its picture is the page's to size.
bool WindowChoicesApply();

// The game always asks for the full screen (1) with one back buffer; the
// renderer keeps its own, so only the size is the caller's to choose.
void Initalize_D3D(int32_t displayMode, int16_t width, int16_t height, int32_t backBufferCount);
// The console's background (console.png, no colour key) and font; part of
// Initalize_D3D, kept for the whole run like the game fonts.
void CreateConsoleResources();
void PrepareFrame();
// The renderer may lose its targets at any time; this restores them before
// the frame goes on. Textures and fonts survive it: the device keeps their
// pixels and uploads them again.
void CheckDevice();
void RestoreDevice();
void ClearBackBuffer();
void ReleaseD3D();
// The display's share of the framework's shut-down: the window disappears
// at once, before sound and input go; the device and the video system last.
void HideDisplay();
void CloseDisplay();

// The end of every shown picture, a frame's or a fade step's: the back
// buffer is shown as it stands through the current gamma ramp, then the
// virtual clock moves on one step and the window's events come in.
// whenShown runs while the picture is still up (the harness saves it then).
void PresentBackBuffer(void (*whenShown)() = nullptr);

// Harness: the last presented picture, as shown (fades included), saved as
// a 640 x 480 PNG. False when there is nothing to save or the write failed.
bool SavePresentedFrame(const std::string& path);

// Test aid: the back buffer's pixels as drawn so far (A8R8G8B8, 640 x 480,
// before the gamma ramp); false without a display.
bool ReadBackBuffer(std::vector<uint32_t>& pixels);
