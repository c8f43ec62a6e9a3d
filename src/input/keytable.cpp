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
#include "platform/events.h"

namespace {

struct Binding {
  uint8_t Physical;
  uint8_t Code;
};
constexpr int kMostBindings = 64;
Binding bindings[kMostBindings] = {};
int bindingCount = 0;

bool heldKeys[256] = {};
bool tappedKeys[256] = {};
std::vector<KeyEvent> script;
size_t nextScriptEvent = 0;
bool passBuilt = false;

void (*keyTableTap)(uint8_t keys[256]) = nullptr;

std::ofstream recording;
uint8_t recordedKeys[256] = {};

void CombineKeys(const DeviceKeyTables& devices, uint8_t keys[256]) {
  for (int code = 0; code < 256; ++code) {
    bool down = devices.Keyboard[code] == 128 || devices.Pad[code] == 128 || heldKeys[code] || tappedKeys[code];
    keys[code] = down ? 128 : 0;
  }
  for (int i = 0; i < bindingCount; ++i)
    if (devices.Keyboard[bindings[i].Physical] == 128) keys[bindings[i].Code] = 128;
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
  if (physical == 0 || code == 0 || bindingCount == kMostBindings) return false;
  bindings[bindingCount++] = {physical, code};
  return true;
}

void ClearKeyBindings() { bindingCount = 0; }

void SetKeyTableTap(void (*tap)(uint8_t keys[256])) { keyTableTap = tap; }

void HoldKey(uint8_t code, bool down) { heldKeys[code] = down; }

void SetKeyScript(std::vector<KeyEvent> events) {
  script = std::move(events);
  nextScriptEvent = 0;
}

bool StartKeyRecording(const std::string& path) {
  StopKeyRecording();
  recording.clear();
  std::fill(std::begin(recordedKeys), std::end(recordedKeys), 0);
  recording.open(path, std::ios::trunc);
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
  SetKeyScript({});
  passBuilt = false;
}
