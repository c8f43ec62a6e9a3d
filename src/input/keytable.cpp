// One builder for the key table of a pass: the devices' keys, the bindings
// on the keyboard's, the harness's script and the game's taps, combined once
// and recorded at that one spot.
#include "input/keytable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "core/loop.h"
#include "input/keyboard.h"
#include "input/padbuttons.h"
#include "platform/events.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace {

// Physical is the keyboard's scan code, or the pad button's number when
// Pad is set.
struct Binding {
  uint8_t Physical;
  uint8_t Code;
  bool Pad;
};
Binding bindings[kMostKeyBindings] = {};
int bindingCount = 0;

bool typingText = false;
bool heldKeys[256] = {};
bool tappedKeys[256] = {};
std::vector<KeyEvent> script;
size_t nextScriptEvent = 0;
bool passBuilt = false;

void (*keyTableTap)(uint8_t keys[256]) = nullptr;
bool backHeld = false;
bool backLongPressSent = false;
uint32_t backHeldSince = 0;

std::ofstream recording;
uint8_t recordedKeys[256] = {};

bool Types(uint8_t code) { return typingText && IsTypingKey(code); }

// The harness's hand is the keyboard of a scripted run, so it types too.
void CombineKeys(const DeviceKeyTables& devices, uint8_t keys[256]) {
  for (int code = 0; code < 256; ++code) {
    bool pad = devices.Pad[code] == 128 && !Types(static_cast<uint8_t>(code));
    bool down = devices.Keyboard[code] == 128 || pad || heldKeys[code] || tappedKeys[code];
    keys[code] = down ? 128 : 0;
  }
  for (int i = 0; i < bindingCount; ++i) {
    const Binding& b = bindings[i];
    if (Types(b.Code) || (!b.Pad && Types(b.Physical))) continue;
    bool held = b.Pad ? b.Physical < kPadButtonCount && devices.PadButtons[b.Physical] == 128
                      : devices.Keyboard[b.Physical] == 128;
    if (held) keys[b.Code] = 128;
  }
}

// Timed by the device's clock, never the game's: the game's readings are a
// replay's to record and to hand back, and a verifier has no pad.
void PressF1OnLongBack(const DeviceKeyTables& devices, uint8_t keys[256]) {
  if (devices.PadButtons[PadBack] != 128) {
    backHeld = backLongPressSent = false;
    return;
  }
  uint32_t now = DeviceTickCount();
  if (!backHeld) {
    backHeld = true;
    backHeldSince = now;
  } else if (!backLongPressSent && now - backHeldSince >= kLongPressMs) {
    backLongPressSent = true;
    keys[DIK_F1] = 128;
  }
}

// Events of a pass already gone (the script started late) are passed over.
void PlayKeyScript() {
  while (nextScriptEvent < script.size() && script[nextScriptEvent].Pass <= PassNumber) {
    const KeyEvent& event = script[nextScriptEvent++];
    if (event.Pass == PassNumber) HoldKey(event.Code, event.Down);
  }
}

// Each change is stamped with the pass whose table first holds it.
void RecordKeyTable() {
  if (!recording.is_open()) return;
  for (int code = 1; code < 256; ++code) {
    if ((KeyState[code] == 128) == (recordedKeys[code] == 128)) continue;
    recordedKeys[code] = KeyState[code];
    char line[48];
    std::snprintf(line, sizeof line, "%d 0x%02X %s\n", PassNumber, code, KeyState[code] == 128 ? "down" : "up");
    recording << line;
  }
  recording.flush();
}

// The start-up frames (pass 0) read the keys too, but only main-loop passes
// play the script and are recorded: a replay starts at pass 1.
void BuildKeyTable() {
  bool mainLoop = PassNumber > 0;
  if (mainLoop) PlayKeyScript();
  DeviceKeyTables devices;
  ReadDeviceKeys(devices);
  CombineKeys(devices, KeyState);
  PressF1OnLongBack(devices, KeyState);
  std::fill(std::begin(tappedKeys), std::end(tappedKeys), false);
  if (mainLoop && keyTableTap) keyTableTap(KeyState);
  if (mainLoop) RecordKeyTable();
}

}  // namespace

void ReadKeyboard() {
  if (passBuilt) return;
  BuildKeyTable();
  passBuilt = true;
}

void EndKeyPass() {
  std::memcpy(PrevKeyState, KeyState, sizeof KeyState);
  passBuilt = false;
}

bool KeyDownNow(uint8_t code) {
  DeviceKeyTables devices;
  PeekDeviceKeys(devices);
  uint8_t keys[256];
  CombineKeys(devices, keys);
  return keys[code] == 128;
}

bool PadButtonWasPressed() { return PadButtonPressed; }
void ForgetPadButtons() { PadButtonPressed = false; }

void TapKey(uint8_t code) { tappedKeys[code] = true; }

bool BindKey(uint8_t physical, uint8_t code) {
  if (physical == 0 || code == 0 || bindingCount == kMostKeyBindings) return false;
  bindings[bindingCount++] = {physical, code, false};
  return true;
}

bool BindPadButton(int button, uint8_t code) {
  if (button < 0 || button >= kPadButtonCount || code == 0 || bindingCount == kMostKeyBindings) return false;
  bindings[bindingCount++] = {static_cast<uint8_t>(button), code, true};
  return true;
}

void ClearKeyBindings() { bindingCount = 0; }

void SetKeyTableTap(void (*tap)(uint8_t keys[256])) { keyTableTap = tap; }
void SetTextEntry(bool typing) { typingText = typing; }

void HoldKey(uint8_t code, bool down) { heldKeys[code] = down; }

void SetKeyScript(std::vector<KeyEvent> events) {
  script = std::move(events);
  nextScriptEvent = 0;
}

bool StartKeyRecording(const std::string& path) {
  StopKeyRecording();
  recording.clear();
  std::fill(std::begin(recordedKeys), std::end(recordedKeys), 0);
  // Binary, so a recording made on Windows has the same bytes as anywhere.
  recording.open(FilePath(path), std::ios::binary | std::ios::trunc);
  if (!recording) return false;
  recording << "# Skyrattler DX key recording: replay with --keys FILE and the same --seed and --virtual-clock\n";
  return true;
}

void StopKeyRecording() {
  if (recording.is_open()) recording.close();
}

void ResetInput() {
  std::fill(std::begin(KeyState), std::end(KeyState), 0);
  std::fill(std::begin(PrevKeyState), std::end(PrevKeyState), 0);
  std::fill(std::begin(KeyLatch), std::end(KeyLatch), false);
  std::fill(std::begin(heldKeys), std::end(heldKeys), false);
  std::fill(std::begin(tappedKeys), std::end(tappedKeys), false);
  ClearKeyBindings();
  typingText = false;
  backHeld = backLongPressSent = false;
  SetKeyScript({});
  passBuilt = false;
}
