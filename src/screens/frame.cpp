// The end of every pass: the keys are handled, the open console is drawn
// over the frame and the frame is presented; and the framework's shut-down.
#include "screens/frame.h"

#include "core/loop.h"
#include "graphics/display.h"
#include "input/keyboard.h"
#include "log/log.h"
#include "screens/console.h"
#include "screens/helpscreen.h"
#include "screens/keys.h"
#include "sound/sound.h"

namespace {

void (*presentedHook)() = nullptr;

}  // namespace

void RenderFrame() {
  try {
    CheckDevice();
    HandleKeys();
    if (HelpOpen) DrawHelpScreen();
    if (ConsoleOpen) {
      DrawConsoleBack();
      DrawConsoleText();
    }
    PresentBackBuffer(presentedHook);
  } catch (...) {
    ReportError("modD3D.RenderFrame()");
  }
}

void ShutdownFramework() {
  // Unloading the window is a close request like any other.
  HideDisplay();
  QuitRequested = true;
  ReleaseSound();
  CloseDisplay();
}

void SetFramePresentedHook(void (*hook)()) { presentedHook = hook; }
