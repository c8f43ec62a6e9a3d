// The window's event queue: key changes, the close request, render resets.
#pragma once

#include <cstdint>

// The keyboard as the event queue has left it, one byte per DirectInput
// scan code, 128 down and 0 up. The keyboard device of the game reads it;
// the key script of the harness writes into it too.
inline uint8_t DeviceKeys[256] = {};

// Set when the renderer reports that its render targets were lost; the
// display's device check clears it after restoring what it owns.
inline bool RenderTargetsReset = false;

// The game's handler for a close request of the window.
void SetWindowCloseHandler(void (*handler)());

// Handle every pending event of the window (does nothing without one).
void ProcessWindowEvents();

// DirectInput scan code for an SDL scancode value, 0 for keys the game
// does not know.
uint8_t ScanCodeForSdl(int sdlScancode);
