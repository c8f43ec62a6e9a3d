// Drains SDL's event queue: keyboard and pad keys by the game's scan code,
// the close request to the game's handler, render resets to the display.
#include "platform/events.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/browser.h"
#include "platform/presenting.h"
#include "platform/process.h"
#include "platform/system.h"

namespace {

void (*closeHandler)() = nullptr;
void (*awayHandler)() = nullptr;
void (*fullscreenHandler)() = nullptr;

// One device's keys: what it holds, and what the next read is shown. Each
// device keeps its own, so that letting go of a pad button does not release
// the same key still held on the keyboard (and the reverse).
struct KeySource {
  bool Held[256];
  uint8_t Shown[256];
  // Down since the game last read the keys, and let go before it did.
  bool UnseenPress[256];
  bool ReleaseWaiting[256];
  uint32_t WaitingSince[256];
};
KeySource keyboard = {};
KeySource pad = {};

bool swallowedEnter = false;

uint8_t padButtons[kPadButtonCount] = {};
bool padsWanted = true;
bool padCame = false;

PointerReport pointer;
struct PictureArea {
  int32_t Left = 0, Top = 0, Width = 640, Height = 480, PictureWidth = 640, PictureHeight = 480;
} pictureArea;

// A tap is kept for the next frame's read only. While the game reads no
// keys (the logo, its fade) it is forgotten, so that a key tapped to hurry
// the logo along does not choose a menu row the player has not yet seen.
constexpr uint32_t kTapKeptMs = 100;

constexpr int kStickThreshold = 16000;

struct KeyPair {
  SDL_Scancode sdl;
  uint8_t dik;
};

// The scan codes the game knows, by the physical key (US layout).
constexpr KeyPair kKeyPairs[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D}, {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
};

void ShowKey(KeySource& source, int code) {
  bool down = source.Held[code];
  if (down) {
    if (source.Shown[code] != 128) source.UnseenPress[code] = true;
    source.ReleaseWaiting[code] = false;
  } else if (source.UnseenPress[code]) {
    if (!source.ReleaseWaiting[code]) source.WaitingSince[code] = DeviceTickCount();
    source.ReleaseWaiting[code] = true;
    return;
  }
  source.Shown[code] = down ? 128 : 0;
}

void SetKey(KeySource& source, uint8_t code, bool down) {
  if (code == 0) return;
  source.Held[code] = down;
  ShowKey(source, code);
}

void HandleKey(const SDL_KeyboardEvent& key, bool down) {
  if (key.keysym.scancode == SDL_SCANCODE_RETURN) {
    if (down && (key.keysym.mod & KMOD_ALT)) {
      if (!key.repeat && fullscreenHandler) fullscreenHandler();
      swallowedEnter = true;
      return;
    }
    if (!down && swallowedEnter) {
      swallowedEnter = false;
      return;
    }
  }
  SetKey(keyboard, ScanCodeForSdl(key.keysym.scancode), down);
}

void HandlePadAxis(const SDL_ControllerAxisEvent& axis) {
  if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    SetKey(pad, 0xCB, axis.value < -kStickThreshold);
    SetKey(pad, 0xCD, axis.value > kStickThreshold);
  } else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    SetKey(pad, 0xC8, axis.value < -kStickThreshold);
    SetKey(pad, 0xD0, axis.value > kStickThreshold);
  }
}

// A pad coming or going changes nothing else: a removed pad lets go of
// whatever it held.
void HandlePadDevice(const SDL_ControllerDeviceEvent& device, bool added) {
  if (added) {
    padCame = true;
    SDL_GameControllerOpen(device.which);
    return;
  }
  if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(device.which))
    SDL_GameControllerClose(controller);
  for (int code = 0; code < 256; ++code)
    if (pad.Held[code]) SetKey(pad, static_cast<uint8_t>(code), false);
  std::fill(std::begin(padButtons), std::end(padButtons), 0);
}

void ForgetOldTaps(KeySource& source, uint32_t now) {
  for (int code = 0; code < 256; ++code)
    if (source.ReleaseWaiting[code] && now - source.WaitingSince[code] > kTapKeptMs) {
      source.ReleaseWaiting[code] = false;
      source.UnseenPress[code] = false;
      ShowKey(source, code);
    }
}

void LetWaitingReleasesGo(KeySource& source) {
  for (int code = 0; code < 256; ++code) {
    source.UnseenPress[code] = false;
    if (source.ReleaseWaiting[code]) {
      source.ReleaseWaiting[code] = false;
      ShowKey(source, code);
    }
  }
}

// Keys released while the window was away must not stay down.
void LetGoOfTheKeyboard() {
  for (int code = 0; code < 256; ++code) SetKey(keyboard, static_cast<uint8_t>(code), false);
}

// The display's refresh may differ after a move to another screen, and a
// minimised window's presents may not have waited for it.
void RestartPacing(Uint32 windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  SDL_DisplayMode mode;
  if (window) StartPresentPacing(SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0);
}

// Without a window manager nothing holds a window to its least size: a
// window made smaller than that is given it back.
void KeepLeastSize(Uint32 windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  int w = 0, h = 0, leastW = 0, leastH = 0;
  if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowMinimumSize(window, &leastW, &leastH);
  if (w < leastW || h < leastH) SDL_SetWindowSize(window, std::max(w, leastW), std::max(h, leastH));
}

void HandleWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      KeepLeastSize(window.windowID);
      WindowPictureLost = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      LetGoOfTheKeyboard();
      if (awayHandler) awayHandler();
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      RestartPacing(window.windowID);
      WindowPictureLost = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      WindowPictureLost = true;
      break;
    default:
      break;
  }
}

void HandlePadButton(const SDL_ControllerButtonEvent& button, bool down) {
  if (down) {
    PadButtonPressed = true;
    LastPadButton = button.button;
  }
  if (button.button < kPadButtonCount) padButtons[button.button] = down ? 128 : 0;
  SetKey(pad, ScanCodeForPadButton(button.button), down);
}

// Window coordinates to the picture's pixels; a point on the bars lands on
// the picture's nearest edge.
void PointerAt(int32_t x, int32_t y, int32_t& gameX, int32_t& gameY) {
  const PictureArea& a = pictureArea;
  if (a.Width <= 0 || a.Height <= 0) return;
  gameX = std::clamp(static_cast<int32_t>(int64_t(x - a.Left) * a.PictureWidth / a.Width), 0, a.PictureWidth - 1);
  gameY = std::clamp(static_cast<int32_t>(int64_t(y - a.Top) * a.PictureHeight / a.Height), 0, a.PictureHeight - 1);
}

// Pads are listened for once the window is there, and, where listening
// costs, only while they are wanted or one has come.
void ListenForPadsAsWanted() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  bool listen = padsWanted || padCame || !ListeningForPadsCosts();
  bool listening = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
  if (listen && !listening) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (!listen && listening) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace

void WantPads(bool wanted) { padsWanted = wanted; }

void SetWindowCloseHandler(void (*handler)()) { closeHandler = handler; }
void SetWindowAwayHandler(void (*handler)()) { awayHandler = handler; }

void ReadDeviceKeys(DeviceKeyTables& keys) {
  PeekDeviceKeys(keys);
  LetWaitingReleasesGo(keyboard);
  LetWaitingReleasesGo(pad);
}

void PeekDeviceKeys(DeviceKeyTables& keys) {
  std::memcpy(keys.Keyboard, keyboard.Shown, sizeof keys.Keyboard);
  std::memcpy(keys.Pad, pad.Shown, sizeof keys.Pad);
  std::memcpy(keys.PadButtons, padButtons, sizeof keys.PadButtons);
}

PointerReport ReadPointer() {
  PointerReport report = pointer;
  pointer.Moved = pointer.Clicked = false;
  return report;
}

void SetPointerPictureArea(int32_t left, int32_t top, int32_t width, int32_t height, int32_t pictureWidth,
                           int32_t pictureHeight) {
  pictureArea = {left, top, width, height, pictureWidth, pictureHeight};
}

void SetFullscreenToggleHandler(void (*handler)()) { fullscreenHandler = handler; }

uint8_t ScanCodeForPadButton(int sdlButton) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 0xC8;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 0xD0;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 0xCB;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 0xCD;
    case SDL_CONTROLLER_BUTTON_A: return 0x39;
    case SDL_CONTROLLER_BUTTON_B: return 0x01;
    case SDL_CONTROLLER_BUTTON_START: return 0x1C;
    case SDL_CONTROLLER_BUTTON_BACK: return 0x19;
    case SDL_CONTROLLER_BUTTON_GUIDE: return 0x3B;
    default: return 0;
  }
}

uint8_t ScanCodeForSdl(int sdlScancode) {
  for (const KeyPair& pair : kKeyPairs)
    if (pair.sdl == sdlScancode) return pair.dik;
  return 0;
}

void ProcessWindowEvents() {
  // A termination signal is a close request, also in runs without a window;
  // it stays set, so a request made before the loop starts is not lost.
  if (QuitSignalled() && closeHandler) closeHandler();
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  ListenForPadsAsWanted();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        if (closeHandler) closeHandler();
        break;
      case SDL_KEYDOWN:
        HandleKey(event.key, true);
        break;
      case SDL_KEYUP:
        HandleKey(event.key, false);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        HandlePadButton(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_MOUSEMOTION:
        PointerAt(event.motion.x, event.motion.y, pointer.X, pointer.Y);
        pointer.Moved = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        PointerAt(event.button.x, event.button.y, pointer.ClickX, pointer.ClickY);
        pointer.X = pointer.ClickX;
        pointer.Y = pointer.ClickY;
        pointer.Clicked = true;
        break;
      case SDL_CONTROLLERAXISMOTION:
        HandlePadAxis(event.caxis);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        HandlePadDevice(event.cdevice, true);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        HandlePadDevice(event.cdevice, false);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        RenderTargetsReset = true;
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
      default:
        break;
    }
  }
  ForgetOldTaps(keyboard, DeviceTickCount());
  ForgetOldTaps(pad, DeviceTickCount());
}
