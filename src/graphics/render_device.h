// The render device behind the display: a 640 x 480 back buffer drawn by
// the renderer (offscreen under the harness, shown in a window or on a web
// page's canvas otherwise) and the textures uploaded to it. Plain types
// only; the device files (device_state.h) own the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/display_options.h"
#include "graphics/screen.h"

// Decodes BMP or PNG bytes; false with a reason when they are no picture.
bool DecodeImage(const std::string& bytes, ImagePixels& image, std::string& error);
// Writes a picture as an RGB PNG, each channel's level passed through its table.
bool SavePicturePng(const ImagePixels& picture, const uint8_t levels[3][256], const std::string& path);

// True for the name of an OpenGL renderer that is drawn by the processor
// (Mesa's llvmpipe, softpipe or swrast); the window then uses SDL's
// software renderer instead.
bool SoftwareRasteriser(const std::string& rendererName);

// Opens the renderer and the back buffer on the target the options ask for
// (the harness's offscreen picture, or the screen: the window on the
// desktop, the canvas in a web page); throws GameError when it cannot.
void OpenRenderDevice(const DisplayOptions& options, int32_t width, int32_t height);
void CloseRenderDevice();
// The end of the run: the video system goes too, if the display started it.
void ReleaseVideoSystem();
bool RenderDeviceOpen();
// The window disappears at once; the device goes on until it is closed.
void HideGameWindow();
// Full screen or not, and the size while a window; false without a window.
bool DeviceWindowPlacement(bool& fullscreen, int32_t& width, int32_t& height);
// The help screen's display choices, applied to the window at once. Without
// a window (the harness) or in a page, whose canvas the page fits, they
// change nothing.
void DeviceSetFullscreen(bool fullscreen);
void DeviceSetWindowSize(int32_t width, int32_t height);
void DeviceSetIntegerScale(bool on);
// The largest whole multiple of the picture that fits the desktop's work
// area (1 without a window).
int32_t DeviceLargestWindowScale();
// Whether the choices above reach a window at all: not in a page, whose
// picture the page sizes (the browser's own full screen is Alt+Enter).
bool DeviceHasAdjustableWindow();
// The picture the desktop shows for the window (task bar, switcher).
void SetDeviceWindowIcon(const ImagePixels& icon);

// A texture made from kept pixels; the device re-uploads them after a reset.
void* CreateDeviceTexture(const ImagePixels& image);
// After the renderer lost its targets or textures: the back buffer and
// every texture come back from what the device kept.
void RestoreRenderDevice();

void DeviceClear();
// One textured quad: the texture's source area over a destination in
// floating point, turned by degrees clockwise about a centre measured from
// the destination's corner, texels multiplied by the colour and alpha.
struct DeviceQuad {
  Rect Src;
  float DestX, DestY, DestW, DestH;
  float CentreX, CentreY;
  double AngleDegrees;
  uint8_t Red, Green, Blue, Alpha;
  bool LinearFilter;
};
void DeviceDrawQuad(void* texture, const DeviceQuad& quad);
// Many same-coloured glyph copies of one texture at 1:1 scale, clipped to clip.
struct DeviceCopy {
  Rect Src;
  int32_t X, Y;
};
void DeviceDrawCopies(void* texture, const DeviceCopy* copies, int32_t count, PackedColor color, const Rect& clip);
void DeviceFillRect(const Rect& rect, PackedColor color);
// An opaque gradient from the top row's colour to the bottom row's, each row
// the colour GradientRowColor gives it; false when the device cannot draw
// it as one picture (see-through, or too many different ones), and the
// caller fills the rows instead.
bool DeviceDrawGradient(const Rect& rect, PackedColor top, PackedColor bottom);
// Four corner colours: top-left, top-right, bottom-left, bottom-right.
void DeviceFillShaded(const Rect& rect, const PackedColor corners[4]);

// Shows the back buffer with every level passed through the three tables
// (the gamma ramp as the screen would apply it).
void DevicePresent(const uint8_t redLevels[256], const uint8_t greenLevels[256], const uint8_t blueLevels[256]);
bool DeviceSavePresented(const std::string& path);
// The back buffer as it stands, for tests and screenshots.
bool DeviceReadBackBuffer(ImagePixels& picture);

// Benchmark aid: while a trace is set, every drawing call of the device is
// appended to it in call order, with the pixels of the texture it draws, so
// that a plain replay can draw the very same frame.
struct DeviceCall {
  enum Kind { Clear, Quad, Copies, Fill, Shaded, Gradient } What = Clear;
  const ImagePixels* Pixels = nullptr;  // Quad, Copies: the texture's pixels
  DeviceQuad QuadArgs = {};
  std::vector<DeviceCopy> CopyArgs;
  Rect Area = {0, 0, 0, 0};  // Fill, Shaded; Copies: the clip
  PackedColor Color = 0;     // Fill, Copies
  PackedColor Corners[4] = {0, 0, 0, 0};  // Shaded; Gradient: top and bottom colour
};
void SetDeviceTrace(std::vector<DeviceCall>* trace);
// Benchmark aid: a frame that repeats the last presented one call for call
// is not drawn again (the back buffer holds its picture already); with on,
// it is drawn all the same, as a frame that changed would be.
void SetDeviceRedrawsRepeats(bool on);

struct DeviceCaps {
  bool Hardware = false;
  std::string Name;
  int32_t MaxTextureWidth = 0;
  int32_t MaxTextureHeight = 0;
};
DeviceCaps DeviceCapabilities();
