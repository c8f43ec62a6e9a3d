// The display: brings up the 640 x 480 back buffer, clears and presents it
// for every frame, restores it when the renderer lost it, and closes it.
#include "graphics/display.h"

#include <cstdio>

#include "graphics/fonts.h"
#include "graphics/gamma.h"
#include "graphics/render_device.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "platform/events.h"
#include "platform/file_limits.h"
#include "platform/system.h"

namespace {

DisplayOptions chosenOptions;

// The game's icon, unpacked from the graphics archive with the pictures.
const char* kIconFile = "skyrattler.png";

void ShowWindowIcon() {
  std::string bytes, error;
  ImagePixels icon;
  if (ReadFileContents(AppFolder + kIconFile, bytes, kMostPictureBytes, &error) && DecodeImage(bytes, icon, error))
    SetDeviceWindowIcon(icon);
  else
    std::fprintf(stderr, "skyrattler: no window icon (%s%s)\n", kIconFile, error.empty() ? " missing" : (": " + error).c_str());
}

void ShowBackBuffer() { DevicePresent(GammaLevels[0], GammaLevels[1], GammaLevels[2]); }

}  // namespace

// The console's background and face belong to the display: made with it,
// kept through every reset (the device re-uploads both), so the unpacked
// picture may be deleted once start-up is done.
void CreateConsoleResources() {
  ConsoleTexture = CreateTextureSurface(AppFolder + "console.png", 256, 128, 0);
  FontConsole = CreateFont("Verdana", 8, false, false, false, false);
}

void SetDisplayOptions(const DisplayOptions& options) { chosenOptions = options; }

bool GameWindowPlacement(bool& fullscreen, int32_t& width, int32_t& height) {
  return DeviceWindowPlacement(fullscreen, width, height);
}

void SetGameFullscreen(bool fullscreen) { DeviceSetFullscreen(fullscreen); }
void SetGameWindowSize(int32_t width, int32_t height) { DeviceSetWindowSize(width, height); }
void SetGameIntegerScale(bool on) { DeviceSetIntegerScale(on); }
int32_t LargestWindowScale() { return DeviceLargestWindowScale(); }
bool WindowChoicesApply() { return DeviceHasAdjustableWindow(); }

void Initalize_D3D(int32_t displayMode, int16_t width, int16_t height, int32_t backBufferCount) {
  try {
    if (DisplayReady()) ReleaseD3D();  // a second start begins from a clean device
    // The window's client area is exactly the size asked for, so the
    // sizing needs no one-pixel steps.
    ScreenWidth = width;
    ScreenHeight = height;
    OpenRenderDevice(chosenOptions, width, height);
    if (!chosenOptions.Headless) ShowWindowIcon();
    SetDisplayReady(true);
    // The display's own ramp shows every level unchanged; the fades leave
    // it at brightness 1 (a shade darker), and the end gives it back.
    GammaEnabled = true;
    ReadDisplayGammaRamp(SavedGammaRamp);
    GiveGammaRamp(SavedGammaRamp);
    FillColorConstants();
    CreateConsoleResources();
    WriteConsole("Direct3D Initalized (Fullscreen)", 1);
  } catch (...) {
    ReportError("modD3D.Initalize_D3D()");
  }
}

void PrepareFrame() {
  try {
    CheckDevice();
    ClearBackBuffer();
  } catch (...) {
    ReportError("modD3D.PrepareFrame()");
  }
}

// SDL has no lost device; a renderer that lost its targets says so through
// the event queue, and the device is then restored before going on.
void CheckDevice() {
  if (!RenderTargetsReset) return;
  RenderTargetsReset = false;
  RestoreDevice();
}

void PresentBackBuffer(void (*whenShown)()) {
  ShowBackBuffer();
  if (whenShown) whenShown();
  AdvanceVirtualClock();
  ProcessWindowEvents();
}

void RestoreDevice() {
  RestoreRenderDevice();
  ProcessWindowEvents();
}

void ClearBackBuffer() { DeviceClear(); }

void HideDisplay() { HideGameWindow(); }

void CloseDisplay() {
  ReleaseD3D();
  ReleaseVideoSystem();
}

void ReleaseD3D() {
  if (GammaEnabled) GiveGammaRamp(SavedGammaRamp);
  if (DisplayReady()) {
    SetDisplayReady(false);
    ForgetTextureHandles();
    ForgetFontTextures();
  }
  CloseRenderDevice();
}

bool SavePresentedFrame(const std::string& path) { return DeviceSavePresented(path); }

bool ReadBackBuffer(std::vector<uint32_t>& pixels) {
  ImagePixels picture;
  if (!DeviceReadBackBuffer(picture)) return false;
  pixels = std::move(picture.Pixels);
  return true;
}
