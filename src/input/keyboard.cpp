// The keyboard device's start and end, and typed text for the console and
// the high-score name.
#include "input/keyboard.h"

#include "log/log.h"

namespace {

struct TypedKey {
  uint8_t Code;
  char Plain;
  char Shifted;
};

// US layout. The ";" and ":" characters come from the 0x92 colon key only;
// the semicolon key 0x27 and the keypad type nothing.
constexpr TypedKey kTypedKeys[] = {
    {0x1E, 'a', 'A'}, {0x30, 'b', 'B'}, {0x2E, 'c', 'C'}, {0x20, 'd', 'D'}, {0x12, 'e', 'E'},
    {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'}, {0x17, 'i', 'I'}, {0x24, 'j', 'J'},
    {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x32, 'm', 'M'}, {0x31, 'n', 'N'}, {0x18, 'o', 'O'},
    {0x19, 'p', 'P'}, {0x10, 'q', 'Q'}, {0x13, 'r', 'R'}, {0x1F, 's', 'S'}, {0x14, 't', 'T'},
    {0x16, 'u', 'U'}, {0x2F, 'v', 'V'}, {0x11, 'w', 'W'}, {0x2D, 'x', 'X'}, {0x15, 'y', 'Y'},
    {0x2C, 'z', 'Z'}, {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'},
    {0x06, '5', '%'}, {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('},
    {0x0B, '0', ')'}, {0x33, ',', '<'}, {0x34, '.', '>'}, {0x92, ';', ':'}, {0x0C, '-', '_'},
    {0x0D, '=', '+'}, {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x28, '\'', '"'}, {0x2B, '\\', '|'},
    {0x35, '/', '?'},
};

const TypedKey* FindTypedKey(int code) {
  for (const TypedKey& key : kTypedKeys) {
    if (key.Code == code) return &key;
  }
  return nullptr;
}

bool Down(const uint8_t keys[256], int code) { return keys[code] == 128; }

}  // namespace

// The event pump keeps the devices' keys; there is nothing to create, only
// the game's record that keyboard and mouse are ready.
void InitDirectInput() {
  try {
    WriteConsole("DirectInput (Keyboard) Acquired", 1);
    WriteConsole("DirectInput (Mouse) Acquired", 1);
    WriteConsole("DirectInput Initalized", 1);
  } catch (...) {
    ReportError("modDInput.InitDirectInput()");
  }
}

bool IsTypingKey(uint8_t code) {
  return FindTypedKey(code) != nullptr || code == DIK_SPACE || code == DIK_BACK || code == DIK_LSHIFT ||
         code == DIK_RSHIFT || code == DIK_CAPITAL;
}

// Each key types once per press: it latches when it types and unlatches only
// when a later call sees it up. Enter ends the scan, so keys above it wait.
std::string DI_KB_GetStringInput(const uint8_t keys[256], std::string& text) {
  try {
    bool shift = Down(keys, DIK_LSHIFT) || Down(keys, DIK_RSHIFT) || Down(keys, DIK_CAPITAL);
    for (int k = 0; k < 256; ++k) {
      if (KeyLatch[k] && keys[k] == 0) KeyLatch[k] = false;
      if (!Down(keys, k) || KeyLatch[k]) continue;
      if (k == DIK_RETURN) {
        text += "\r\n";
        KeyLatch[k] = true;
        break;
      }
      if (k == DIK_SPACE || k == DIK_BACK) {
        if (text.empty()) continue;
        if (k == DIK_SPACE) text += ' ';
        else text.pop_back();
        KeyLatch[k] = true;
        continue;
      }
      if (const TypedKey* typed = FindTypedKey(k)) {
        text += shift ? typed->Shifted : typed->Plain;
        KeyLatch[k] = true;
      }
    }
    return text;
  } catch (...) {
    ReportError("modDInput.DI_KB_GetStringInput()");
  }
}
