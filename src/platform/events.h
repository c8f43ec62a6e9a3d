// The window's event queue: key changes, the close request, render resets.
#pragma once

#include <cstdint>

// The keyboard as the event queue has left it, one byte per game
// scan code, 128 down and 0 up. The keyboard device of the game reads it;
// the key script of the harness writes into it too.
inline uint8_t DeviceKeys[256] = {};

// A key tapped so briefly that it went down and up between two reads of the
// keyboard still shows as down to the next read: the release waits until
// the game has looked, or for a tenth of a second while it does not look.
// Called by the keyboard device after every read.
void KeyboardWasRead();

// Set when the renderer reports that its render targets were lost; the
// display's device check clears it after restoring what it owns.
inline bool RenderTargetsReset = false;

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

// A press and release of the game's key code, as a tap of the player's
// would come: the next read of the keyboard sees it down once. Nothing
// happens while the key is already down.
void TapKey(uint8_t code);

// Extra bindings: while the physical key with the game's scan code
// `physical` is held, the game's key code `code` is down too, the way a pad
// button sets it; the key's own code works as before. At most 64 bindings.
bool BindKey(uint8_t physical, uint8_t code);
void ClearKeyBindings();

// Set when any button of a game controller goes down; whoever waits for a
// button clears it first.
inline bool PadButtonPressed = false;

// A gamepad drives the same key table: D-pad and left stick as the arrows,
// A as Space, B as Escape, Start as Enter, Back as P. Button values are
// SDL game-controller buttons; axis values are SDL game-controller axes.
uint8_t ScanCodeForPadButton(int sdlButton);

// The game's scan code for an SDL scancode value, 0 for keys the game
// does not know.
uint8_t ScanCodeForSdl(int sdlScancode);
