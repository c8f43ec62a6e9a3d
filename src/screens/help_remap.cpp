// The help screen's Keys page: the eight actions with the keys and
// controller buttons the player added to them; Enter waits for a new one,
// Delete takes the last one away, and the defaults take them all away.
#include <algorithm>
#include <string>

#include "input/keyboard.h"
#include "input/keyscript.h"
#include "input/keytable.h"
#include "input/padbuttons.h"
#include "platform/events.h"
#include "screens/helpscreen.h"
#include "screens/settings.h"

namespace {

struct ActionRec {
  const char* Name;
  uint8_t Code;  // the game's key the action presses
};
constexpr ActionRec kActions[] = {
    {"Up", DIK_UP},     {"Down", DIK_DOWN},   {"Left", DIK_LEFT},   {"Right", DIK_RIGHT},
    {"Bomb", DIK_SPACE}, {"Pause", DIK_P},     {"Back", DIK_ESCAPE}, {"Enter", DIK_RETURN},
};
constexpr int16_t kActionCount = static_cast<int16_t>(std::size(kActions));

std::string PressedName(const KeyBindingRec& binding) {
  return binding.Pad ? PadButtonName(binding.Physical) : KeyCodeName(binding.Physical);
}

std::string ActionText(int16_t action) {
  std::string text = std::string(kActions[action].Name) + " -";
  if (HelpCapturing == action) return text + " press a key or controller button (Esc: none)";
  bool any = false;
  for (const KeyBindingRec& binding : Settings.Bindings)
    if (binding.Code == kActions[action].Code) {
      text += (any ? ", " : " ") + PressedName(binding);
      any = true;
    }
  return any ? text : text + " its own keys only";
}

void Rebind() {
  ApplyKeyBindings();
  SaveHelpChange();
}

void AddBinding(KeyBindingRec binding) {
  bool known = std::any_of(Settings.Bindings.begin(), Settings.Bindings.end(), [&](const KeyBindingRec& b) {
    return b.Physical == binding.Physical && b.Code == binding.Code && b.Pad == binding.Pad;
  });
  if (!known && (binding.Pad || binding.Physical != binding.Code)) Settings.Bindings.push_back(binding);
  Rebind();
}

void RemoveLastBinding(int16_t action) {
  auto& b = Settings.Bindings;
  for (auto it = b.rbegin(); it != b.rend(); ++it)
    if (it->Code == kActions[action].Code) {
      b.erase(std::next(it).base());
      Rebind();
      return;
    }
}

void ChangeAction(int16_t action, int step) {
  if (step == 0) RemoveLastBinding(action);
  else if (step > 0) {
    HelpCapturing = action;
    ForgetPadButtons();
  }
}

// The keyboard's first newly pressed key, by scan code; 0 for none.
uint8_t NewlyPressedKey() {
  for (int code = 1; code < 256; ++code)
    if (code != DIK_F1 && KeyPressed(static_cast<uint8_t>(code))) return static_cast<uint8_t>(code);
  return 0;
}

}  // namespace

std::vector<HelpRow> RemapRows() {
  std::vector<HelpRow> rows;
  for (int16_t action = 0; action < kActionCount; ++action)
    rows.push_back({ActionText(action), [action](int step) { ChangeAction(action, step); }});
  rows.push_back({"Back to the defaults", [](int step) {
                    if (step == 0) return;
                    Settings.Bindings.clear();
                    Rebind();
                  }});
  return rows;
}

// A controller button wins over the key it stands for (A is also Space).
void CaptureBinding() {
  int16_t action = HelpCapturing;
  if (PadButtonWasPressed() && LastPadButton >= 0) {
    HelpCapturing = -1;
    AddBinding({static_cast<uint8_t>(LastPadButton), kActions[action].Code, true});
    return;
  }
  uint8_t key = NewlyPressedKey();
  if (key == 0) return;
  HelpCapturing = -1;
  if (key != DIK_ESCAPE) AddBinding({key, kActions[action].Code, false});
}
