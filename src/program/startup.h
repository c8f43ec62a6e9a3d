// The program's start and end: start-up in its fixed order with the logo,
// the run prepared around it (the folder, the clock, the keys, the
// settings, the window's handlers), and the tidy shut-down.
#pragma once

#include <cstdint>

// The caption under the logo: the maker's name line.
inline constexpr const char* kLogoCaption = "Tinroof Hangar";

// A run that opens the game, to play (recording every game) or to watch a
// replay: false, with the exit status, when it cannot go on (the folder is
// in use or read-only, the key recording cannot be written).
bool PrepareRun(bool recordGames, int& exitCode);
void StartUp();
// The logo's wait: ends early, with true, when Esc, Enter, Space or any
// controller button goes down during it.
bool WaitOutTheLogo(uint32_t milliseconds);
// The window left the player's sight: a running modern or classic game
// pauses as if P had been pressed (unless the settings turn that off).
void PauseWhenAway();
// The seven game fonts, made once in their order.
void CreateGameFonts();
// Saves the high scores and tidies up; false when the scores could not be
// saved (the player has been told, and the log is kept).
bool ShutDown();
// The end of a watched replay: the tidy-up without saving (the replayed
// tables are the recorded game's, not the player's).
void CloseWithoutSaving();
