// The window's event queue: key changes, the close request, render resets.
#pragma once

#include <cstdint>

constexpr int kPadButtonCount = 15;

// The keys as the keyboard and the pad have left them, one byte per game
// scan code, 128 down and 0 up, each device on its own.
struct DeviceKeyTables {
  uint8_t Keyboard[256];
  uint8_t Pad[256];
  // The pad's own buttons, by SDL game-controller button (0 A ... 14 D-pad
  // right), 128 down and 0 up, for the player's bindings of them.
  uint8_t PadButtons[kPadButtonCount];
};

// A key tapped so briefly that it went down and up between two reads of the
// devices still shows as down to the next read: the release waits until
// the game has looked, or for a tenth of a second of the game's clock while
// it does not look. Reading is that look.
void ReadDeviceKeys(DeviceKeyTables& keys);
// The same tables without counting as a read: a waiting release still waits.
void PeekDeviceKeys(DeviceKeyTables& keys);

// Set when the renderer reports that its render targets were lost; the
// display's device check clears it after restoring what it owns.
inline bool RenderTargetsReset = false;
// Set when the window's pixels may be gone or its size changed (shown
// again, uncovered, resized); the next present then draws all of it.
inline bool WindowPictureLost = false;

// The game's handler for a close request of the window.
void SetWindowCloseHandler(void (*handler)());
// The game's handler for the window leaving the player's sight: the focus
// gone to another window or workspace, or the window minimised or hidden.
// Called after the keys held at that moment have been let go.
void SetWindowAwayHandler(void (*handler)());
// Alt+Enter switches between full screen and a window; the game never sees
// that Enter.
void SetFullscreenToggleHandler(void (*handler)());

// Handle every pending event of the window (does nothing without one).
void ProcessWindowEvents();

// Set when any button of a game controller goes down; whoever waits for a
// button clears it first.
inline bool PadButtonPressed = false;
// The SDL game-controller button that went down last, -1 when none has.
inline int LastPadButton = -1;

// The pointer over the window, in the picture's own 640 x 480 pixels (the
// bars beside it and the scaling taken out): where it is, whether it moved
// and where the left button (or a tap on a touch screen) went down since
// the last read.
struct PointerReport {
  bool Moved = false;
  bool Clicked = false;
  int32_t X = 0, Y = 0;            // the pointer now
  int32_t ClickX = 0, ClickY = 0;  // the last click
};
PointerReport ReadPointer();
// Where the picture lies in the window, in the window's own coordinates;
// the display tells it whenever it shows a picture. Until then a window is
// taken to be the picture itself.
void SetPointerPictureArea(int32_t left, int32_t top, int32_t width, int32_t height, int32_t pictureWidth,
                           int32_t pictureHeight);

// Whether the game has a use for a pad coming now; true until told
// otherwise. Where listening for pads costs (a web page) the game stops
// listening while it is not wanted and none has come yet: a pad is then
// first heard at a menu or the pause, and from then on everywhere. Elsewhere
// pads are always heard.
void WantPads(bool wanted);

// A gamepad drives the game's keys: D-pad and left stick as the arrows,
// A as Space, B as Escape, Start as Enter, Back as P, Guide as F1. Button values are
// SDL game-controller buttons; axis values are SDL game-controller axes.
uint8_t ScanCodeForPadButton(int sdlButton);

// The game's scan code for an SDL scancode value, 0 for keys the game
// does not know.
uint8_t ScanCodeForSdl(int sdlScancode);
