// The key table of each pass, built in one place from everything that sets
// keys: the keyboard and the pad, the bindings of the settings, the
// harness's key script and the game's own taps. The recording of a session
// is written here too, from the tables as they were built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A change of the harness's keys at the start of a main-loop pass.
struct KeyEvent {
  int32_t Pass;
  uint8_t Code;
  bool Down;
};

// KeyState for this pass: built by the first read of the pass, and the same
// table for every later read until the key handler ends the pass.
void ReadKeyboard();
// The key handler is done with this pass's table: PrevKeyState takes it,
// and the next read builds the next pass's.
void EndKeyPass();

// Whether a key is down now, from every source, without counting as a read
// (a tap not yet read stays for the read).
bool KeyDownNow(uint8_t code);
// Whether any button of a pad went down since ForgetPadButtons.
bool PadButtonWasPressed();
void ForgetPadButtons();

// A press and release of the game's key code, as a tap of the player's
// would come: the next read sees it down once, however late that read is.
void TapKey(uint8_t code);

// Extra bindings: while the keyboard key with the game's scan code
// `physical` is held, the game's key code `code` is down too, the way a pad
// button sets it; the key's own code works as before. At most 64 bindings.
bool BindKey(uint8_t physical, uint8_t code);
void ClearKeyBindings();

// The harness's hand on the keys: a key it holds is down in every table
// until it lets go, whatever the devices say.
void HoldKey(uint8_t code, bool down);
// The harness's key script, sorted by pass: each event moves the harness's
// hand at the first read of its pass (main-loop passes count from 1).
void SetKeyScript(std::vector<KeyEvent> events);

// Every change of the key table from here on goes to the file, as the key
// script that replays the session. False when the file cannot be written.
bool StartKeyRecording(const std::string& path);
void StopKeyRecording();

// A replay's hand on the finished table of every main-loop pass: a
// recorder reads it, a player writes the recorded table over it. Null for
// none.
void SetKeyTableTap(void (*tap)(uint8_t keys[256]));

// The keyboard as a fresh start finds it: no keys, taps, bindings, script
// or text-entry latches, and the next read begins a pass.
void ResetInput();
