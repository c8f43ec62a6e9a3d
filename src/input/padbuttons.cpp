// Names of the controller's buttons, in SDL's order of them.
#include "input/padbuttons.h"

#include <algorithm>
#include <cctype>

#include "platform/events.h"

namespace {

// Both lookups go through this table, where a button's number is its index, so the order must
// match PadButtonId: PadBack is 4, and so is "PAD_BACK".
constexpr const char* kPadNames[kPadButtonCount] = {
    "PAD_A", "PAD_B", "PAD_X", "PAD_Y", "PAD_BACK", "PAD_GUIDE", "PAD_START", "PAD_LSTICK", "PAD_RSTICK",
    "PAD_LSHOULDER", "PAD_RSHOULDER", "PAD_DPUP", "PAD_DPDOWN", "PAD_DPLEFT", "PAD_DPRIGHT",
};

}  // namespace

std::string PadButtonName(int button) {
  // The -1 of a failed PadButtonByName gives "" here too.
  return button >= 0 && button < kPadButtonCount ? kPadNames[button] : "";
}

int PadButtonByName(const std::string& name) {
  std::string upper = name;
  // The table is upper case, so only the input is folded; unsigned char keeps negative chars out
  // of toupper, where they are undefined.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  for (int button = 0; button < kPadButtonCount; ++button)
    if (upper == kPadNames[button]) return button;
  return -1;
}
