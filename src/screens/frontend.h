// The menus between games and the about screen.
#pragma once

#include <cstdint>

// The menus read MenuMusicStarted, one of the flags every new game clears.
#include "core/state.h"

inline bool InOptionsMenu = false;
inline bool InStyleMenu = false;
inline bool InPackMenu = false;
inline int16_t MenuCursor = 0;
inline bool AboutPictureAlt = false;

void RunFrontEnd();
void RunAboutScreen();

// Key bindings of the front end (Screen 0) and the about screen (Screen 3).
void FrontEndUp();
void FrontEndDown();
void FrontEndEnter();
void AboutEnter();
// Whether the current page draws a row there, so that the keys can reach it.
bool MenuRowShown(int16_t row);
