// The game controller's buttons by name, for the player's bindings of them
// ("bind PAD_X = SPACE") and the help screen's lists.
#pragma once

#include <string>

// The buttons as SDL numbers them for a game controller, 0 (A) to 14
// (D-pad right); the platform reports them by that number.
enum PadButtonId : int {
  PadA, PadB, PadX, PadY, PadBack, PadGuide, PadStart, PadLeftStick, PadRightStick,
  PadLeftShoulder, PadRightShoulder, PadDpadUp, PadDpadDown, PadDpadLeft, PadDpadRight,
};

// "PAD_A" ... "PAD_DPRIGHT"; "" for a number that names no button.
std::string PadButtonName(int button);
// The button a name stands for (any case), -1 when it names none.
int PadButtonByName(const std::string& name);
