// The game's keys by name (ESCAPE, RETURN, SPACE, UP, A, 0, NUMPAD8, ...),
// as the harness's key scripts and the settings' bindings write them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/keytable.h"

// A key by name or as a hex scan code (0x39).
bool ParseKeyCode(const std::string& text, uint8_t& code);
// The name ParseKeyCode reads back as the code: the key's name, else 0xNN.
std::string KeyCodeName(uint8_t code);
// Reads a key script of lines 'PASS KEY down|up'; false with the offending
// line in error.
bool ParseKeyScript(const std::string& text, std::vector<KeyEvent>& keys, std::string& error);
