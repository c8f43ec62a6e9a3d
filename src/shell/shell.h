// The program's entry: start-up in its fixed order, the main loop over the
// four screens, and shut-down.
#pragma once

#include <cstdint>

#include "graphics/fonts.h"

enum : int16_t { ScreenFrontEnd = 0, ScreenClassic = 1, ScreenModern = 2, ScreenAbout = 3 };

inline int16_t Screen = 0;
inline bool QuitRequested = false;
inline bool FrameToggle = false;
inline int32_t AnimTick = 0, FlashTick = 0, ClockTick = 0;
inline int32_t LastAnimTick = 0, LastFlashTick = 0, LastClockTick = 0;
inline int16_t LoopIndex = 0;

// Main-loop passes run so far (the first pass is 1); start-up frames do not count.
inline int32_t PassNumber = 0;

inline Font FontTerminal9 = nullptr;
inline Font FontTerminal32 = nullptr;
inline Font FontArialBlack32 = nullptr;
inline Font FontArialBlack12 = nullptr;
inline Font FontArialBlack28 = nullptr;
inline Font FontArialBlack8 = nullptr;
inline Font FontVerdana8 = nullptr;

// The caption under the logo: the maker's name line.
inline constexpr const char* kLogoCaption = "Tinroof Hangar";

// The whole program: returns the exit status.
int RunProgram(int argc, char** argv);

void StartUp();
// The seven game fonts, made once in their order.
void CreateGameFonts();
void RunMainLoop();
void ShutDown();
// One pass of the main loop (exposed for tests).
void RunMainLoopPass();
void RunCurrentScreen();
