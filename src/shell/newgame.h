// Setting up a new game, and the pause both games share.
#pragma once

void NewGame();

// The pause keys P, F3 and Pause, in the modern and the classic game alike.
void TogglePause();
