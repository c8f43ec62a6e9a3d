// The keyboard device (placeholder).
#include "input/keyboard.h"

#include <cstring>

#include "platform/events.h"

void InitDirectInput() {}
void ReadKeyboard(uint8_t keys[256]) { std::memcpy(keys, DeviceKeys, 256); }
std::string DI_KB_GetStringInput(const uint8_t[256], std::string& text) { return text; }
void ReleaseInput() {}
