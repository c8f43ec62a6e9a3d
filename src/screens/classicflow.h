// The classic mode around its objects: title, game, the frame in the chosen
// background colour, the fading status message and the classic keys.
#pragma once

#include <cstdint>

#include "classic/classic.h"

// The classic score cheat key (bound only while cheats are unlocked).
inline constexpr uint8_t kClassicScoreKey = 0x25;  // K

void RunClassicMode();
void DrawClassicFrame();

// Key bindings of the classic mode (Screen 1), in HandleKeys' order.
void ClassicPresetKey(int preset, bool pressed);  // preset 1..9, and 0
void ClassicStepRed();
void ClassicStepBlue();
void ClassicStepGreen();
void ClassicEscapeKey();
void ClassicFaceLeft();
void ClassicFaceRight();
void ClassicPlayAgain();
void ClassicToggleSound();
void ClassicScoreCheat();
void ClassicBackToTitle();
void ClassicStartGame();
void ClassicSpaceKey();
