// The display: a 640 x 480 back buffer shown full screen (or in a window, or
// offscreen under the harness), and the two calls that bracket every frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline int32_t DisplayMode = 0;   // 1 = full screen, the only mode the game passes
inline int16_t ScreenWidth = 640;
inline int16_t ScreenHeight = 480;

// A display mode as the adapter reports it; Format is the renderer's pixel
// format number. Read once at start-up; only the format is used.
struct DisplayModeRec {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t RefreshRate = 0;
  int32_t Format = 0;
};
inline DisplayModeRec DesktopMode;

// What the back buffer was made (or last restored) with.
struct PresentParamsRec {
  int32_t BackBufferWidth = 0;
  int32_t BackBufferHeight = 0;
  int32_t BackBufferFormat = 0;  // the desktop's format
  int32_t BackBufferCount = 0;
  int32_t MultiSampleType = 0;   // none
  bool SwapFlip = true;
  bool Windowed = false;
  bool AutoDepthStencil = false;  // there is no depth buffer
  int32_t Flags = 0;
  int32_t FullScreenRefreshRate = 0;         // the default
  int32_t FullScreenPresentationInterval = 0;  // the default: wait for the retrace
};
inline PresentParamsRec PresentParams;

// Which renderer draws the window: the automatic choice is SDL's software
// renderer where OpenGL is drawn by the processor, the accelerated one else.
enum class RendererChoice { Automatic, Software, Accelerated };

// How the 640 x 480 picture reaches the player; fixed before Initalize_D3D.
struct DisplayOptions {
  bool Headless = false;      // offscreen picture, no window
  bool Windowed = false;      // a window instead of the desktop's full screen
  int Scale = 0;              // window size as a multiple of 640 x 480 (0: once), kept on the desktop
  bool IntegerScale = false;  // scale the picture only by whole multiples
  RendererChoice Renderer = RendererChoice::Automatic;
  int32_t WindowWidth = 0;    // a window of this size instead (0: by Scale)
  int32_t WindowHeight = 0;
};
void SetDisplayOptions(const DisplayOptions& options);

// The game window as it stands: full screen or not, and its size while it is
// a window. False without a window (headless).
bool GameWindowPlacement(bool& fullscreen, int32_t& width, int32_t& height);

void Initalize_D3D(int32_t displayMode, int16_t width, int16_t height, int32_t backBufferCount);
void PrepareFrame();
// The renderer may lose its targets at any time; this restores them (and
// what the display owns) before the frame goes on.
void CheckDevice();
// The back buffer shown as it stands, through the current gamma ramp.
void ShowBackBuffer();
void RestoreDevice();
void ClearBackBuffer();
void ReleaseD3D();
// The display's share of the framework's shut-down: the window disappears
// at once, before sound and input go; the device and the video system last.
void HideDisplay();
void CloseDisplay();

// True between Initalize_D3D and ReleaseD3D. Every drawing call is a safe
// no-op while it is False, so game modules can be run without a display.
bool DisplayReady();

// Harness: the last presented picture, as shown (fades included), saved as
// a 640 x 480 PNG. False when there is nothing to save or the write failed.
bool SavePresentedFrame(const std::string& path);

// Shows the back buffer once more as it stands, through the current gamma
// ramp: each step of a fade is one such present.
void PresentBackBuffer();

// Test aid: the back buffer's pixels as drawn so far (A8R8G8B8, 640 x 480,
// before the gamma ramp); false without a display.
bool ReadBackBuffer(std::vector<uint32_t>& pixels);
