// The game's keys by name, as the harness's key scripts and the settings'
// bindings write them, and the key scripts themselves.
#include "input/keyscript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "input/keyboard.h"

namespace {

// Translates between key names and scan codes and turns the text of a key script into events. One
// name table serves both directions, and codes without a name are written and read as hex. The
// script parser checks each line with the same key lookup, then hands back events in pass order,
// as the key table's player consumes them.
struct KeyName {
  const char* Name;
  uint8_t Code;
};

// The names of the harness's key scripts and of the settings' bindings.
constexpr KeyName kKeyNames[] = {
    {"ESCAPE", DIK_ESCAPE}, {"RETURN", DIK_RETURN}, {"SPACE", DIK_SPACE}, {"BACK", DIK_BACK},
    {"UP", DIK_UP}, {"DOWN", DIK_DOWN}, {"LEFT", DIK_LEFT}, {"RIGHT", DIK_RIGHT},
    {"F2", DIK_F2}, {"F3", DIK_F3}, {"PAUSE", DIK_PAUSE}, {"GRAVE", DIK_GRAVE},
    {"LSHIFT", DIK_LSHIFT}, {"RSHIFT", DIK_RSHIFT}, {"CAPITAL", DIK_CAPITAL},
    {"A", DIK_A}, {"B", DIK_B}, {"C", DIK_C}, {"D", DIK_D}, {"E", DIK_E}, {"F", DIK_F},
    {"G", DIK_G}, {"H", DIK_H}, {"I", DIK_I}, {"J", DIK_J}, {"K", DIK_K}, {"L", DIK_L},
    {"M", DIK_M}, {"N", DIK_N}, {"O", DIK_O}, {"P", DIK_P}, {"Q", DIK_Q}, {"R", DIK_R},
    {"S", DIK_S}, {"T", DIK_T}, {"U", DIK_U}, {"V", DIK_V}, {"W", DIK_W}, {"X", DIK_X},
    {"Y", DIK_Y}, {"Z", DIK_Z}, {"0", DIK_0}, {"1", DIK_1}, {"2", DIK_2}, {"3", DIK_3},
    {"4", DIK_4}, {"5", DIK_5}, {"6", DIK_6}, {"7", DIK_7}, {"8", DIK_8}, {"9", DIK_9},
    {"MINUS", DIK_MINUS}, {"EQUALS", DIK_EQUALS}, {"TAB", 0x0F}, {"LBRACKET", DIK_LBRACKET},
    {"RBRACKET", DIK_RBRACKET}, {"LCONTROL", 0x1D}, {"SEMICOLON", DIK_SEMICOLON},
    {"APOSTROPHE", DIK_APOSTROPHE}, {"BACKSLASH", DIK_BACKSLASH}, {"COMMA", DIK_COMMA},
    {"PERIOD", DIK_PERIOD}, {"SLASH", DIK_SLASH}, {"LALT", 0x38}, {"F1", 0x3B}, {"F4", 0x3E},
    {"F5", 0x3F}, {"F6", 0x40}, {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44},
    {"F11", 0x57}, {"F12", 0x58}, {"NUMPAD7", 0x47}, {"NUMPAD8", 0x48}, {"NUMPAD9", 0x49},
    {"NUMPAD4", 0x4B}, {"NUMPAD5", 0x4C}, {"NUMPAD6", 0x4D}, {"NUMPAD1", 0x4F}, {"NUMPAD2", 0x50},
    {"NUMPAD3", 0x51}, {"NUMPAD0", 0x52}, {"NUMPADENTER", 0x9C}, {"RCONTROL", 0x9D}, {"RALT", 0xB8},
    {"HOME", 0xC7}, {"PGUP", 0xC9}, {"END", 0xCF}, {"PGDN", 0xD1}, {"INSERT", 0xD2}, {"DELETE", 0xD3},
};

template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "12x" yields 12 with ptr short of
  // end and is refused; a number too large for T sets ec.
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

std::string KeyCodeName(uint8_t code) {
  for (const KeyName& key : kKeyNames)
    if (key.Code == code) return key.Name;
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", code);
  return hex;
}

// Names are tried before hex, so "1" means DIK_1 (0x02), not scan code 1. On failure code keeps
// its old value.
bool ParseKeyCode(const std::string& text, uint8_t& code) {
  std::string upper = text;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  for (const KeyName& key : kKeyNames)
    if (upper == key.Name) {
      code = key.Code;
      return true;
    }
  if (upper.size() > 2 && upper[0] == '0' && upper[1] == 'X') {
    unsigned value = 0;
    // The prefix is skipped because from_chars in base 16 does not accept "0x"; it takes digits of
    // either case, so the original text serves. "0x39" gives 57, while "0x100" gives 256 and is
    // refused, as is 0.
    const char* begin = text.data() + 2;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value, 16);
    if (ec != std::errc() || ptr != end || value == 0 || value > 255) return false;
    code = static_cast<uint8_t>(value);
    return true;
  }
  return false;
}

// Stops at the first bad line; events from the lines before it are then already in keys, unsorted.
bool ParseKeyScript(const std::string& text, std::vector<KeyEvent>& keys, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    // Keeps the carriage return of a CRLF file out of the error message.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t hash = line.find('#');
    std::string content = hash == std::string::npos ? line : line.substr(0, hash);
    std::istringstream words(content);
    std::string pass, key, state, extra;
    // Blank and comment-only lines are skipped but still counted, so the reported number matches
    // the file.
    if (!(words >> pass)) continue;
    KeyEvent event{};
    // Passes start at 1, a fourth word spoils the line, and down/up must be lower case although
    // the key may be in any case.
    bool ok = (words >> key >> state) && !(words >> extra) && ParseNumber(pass, event.Pass) &&
              event.Pass >= 1 && ParseKeyCode(key, event.Code) && (state == "down" || state == "up");
    if (!ok) {
      error = "bad key script line " + std::to_string(lineNumber) + ": '" + line +
              "' (expected 'PASS KEY down|up')";
      return false;
    }
    event.Down = state == "down";
    keys.push_back(event);
  }
  // Stable, so "5 A down" followed by "5 A up" keeps its order and leaves A up. PlayKeyScript only
  // walks forward: a pass 5 event behind a pass 9 one would be reached too late and dropped.
  std::stable_sort(keys.begin(), keys.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.Pass < b.Pass; });
  return true;
}
