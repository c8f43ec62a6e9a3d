// The classic mode around its objects: title, game, the frame in the chosen
// background colour, the fading status message and the classic keys.
#pragma once

#include <cstdint>
#include <string>

inline int16_t ClassicScreen = 0;  // 0 title, 1 game
inline bool ClassicOver = false;
inline int32_t ClassicScore = 0;
inline int16_t ClassicMissed = 0;
inline float ClassicBackRed = 0, ClassicBackGreen = 0, ClassicBackBlue = 0;
inline std::string MessageText;
inline float MessageAlpha = 0;
inline bool MessageRising = false;

// The classic score cheat key (bound only while cheats are unlocked).
inline constexpr uint8_t kClassicScoreKey = 0x25;  // K

void RunClassicMode();
void DrawClassicFrame();
// Post a status message: it fades in from nothing.
void PostMessage(const std::string& text);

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
