// The keyboard as a table of 256 key states by scan code (built each pass
// by keytable.h), and the text entry shared by the console and the
// high-score name.
#pragma once

#include <cstdint>
#include <string>

inline uint8_t KeyState[256] = {};
inline uint8_t PrevKeyState[256] = {};
inline bool KeyLatch[256] = {};

// The scan codes used by the game (the classic PC keyboard numbering).
enum : uint8_t {
  DIK_ESCAPE = 0x01, DIK_1 = 0x02, DIK_2 = 0x03, DIK_3 = 0x04, DIK_4 = 0x05, DIK_5 = 0x06,
  DIK_6 = 0x07, DIK_7 = 0x08, DIK_8 = 0x09, DIK_9 = 0x0A, DIK_0 = 0x0B, DIK_MINUS = 0x0C,
  DIK_EQUALS = 0x0D, DIK_BACK = 0x0E, DIK_Q = 0x10, DIK_W = 0x11, DIK_E = 0x12, DIK_R = 0x13,
  DIK_T = 0x14, DIK_Y = 0x15, DIK_U = 0x16, DIK_I = 0x17, DIK_O = 0x18, DIK_P = 0x19,
  DIK_LBRACKET = 0x1A, DIK_RBRACKET = 0x1B, DIK_RETURN = 0x1C, DIK_A = 0x1E, DIK_S = 0x1F,
  DIK_D = 0x20, DIK_F = 0x21, DIK_G = 0x22, DIK_H = 0x23, DIK_J = 0x24, DIK_K = 0x25,
  DIK_L = 0x26, DIK_SEMICOLON = 0x27, DIK_APOSTROPHE = 0x28, DIK_GRAVE = 0x29,
  DIK_LSHIFT = 0x2A, DIK_BACKSLASH = 0x2B, DIK_Z = 0x2C, DIK_X = 0x2D, DIK_C = 0x2E,
  DIK_V = 0x2F, DIK_B = 0x30, DIK_N = 0x31, DIK_M = 0x32, DIK_COMMA = 0x33, DIK_PERIOD = 0x34,
  DIK_SLASH = 0x35, DIK_RSHIFT = 0x36, DIK_SPACE = 0x39, DIK_CAPITAL = 0x3A, DIK_F1 = 0x3B, DIK_F2 = 0x3C,
  DIK_F3 = 0x3D, DIK_COLON = 0x92, DIK_PAUSE = 0xC5, DIK_UP = 0xC8, DIK_LEFT = 0xCB,
  DIK_RIGHT = 0xCD, DIK_DOWN = 0xD0,
};

void InitDirectInput();
std::string DI_KB_GetStringInput(const uint8_t keys[256], std::string& text);
// The keys that change typed text: the characters, Space, Backspace and the
// shift keys (Enter, which ends the text, is not one of them).
bool IsTypingKey(uint8_t code);

// Down now and up in the previous frame's state.
inline bool KeyPressed(uint8_t code) { return KeyState[code] == 128 && PrevKeyState[code] == 0; }
inline bool KeyHeld(uint8_t code) { return KeyState[code] == 128; }
