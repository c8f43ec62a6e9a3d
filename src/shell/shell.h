// The program's entry: start-up in its fixed order, the main loop over the
// four screens, and shut-down.
#pragma once

#include <cstdint>

#include "core/loop.h"

// The caption under the logo: the maker's name line.
inline constexpr const char* kLogoCaption = "Tinroof Hangar";

// The whole program: returns the exit status.
int RunProgram(int argc, char** argv);

void StartUp();
// The logo's wait: ends early, with true, when Esc, Enter, Space or any
// controller button goes down during it.
bool WaitOutTheLogo(uint32_t milliseconds);
// The window left the player's sight: a running modern or classic game
// pauses as if P had been pressed (unless the settings turn that off).
void PauseWhenAway();
// The seven game fonts, made once in their order.
void CreateGameFonts();
void RunMainLoop();
// Saves the high scores and tidies up; false when the scores could not be
// saved (the player has been told, and the log is kept).
bool ShutDown();
// The harness's --dump-state file, when it asked for one.
void WriteStateDump();
// One pass of the main loop (exposed for tests).
void RunMainLoopPass();
void RunCurrentScreen();
