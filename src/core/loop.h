// The main loop's variables that every screen reads: the current screen,
// the quit request, the frame toggle and the three tick counts of a pass.
#pragma once

#include <cstdint>

enum : int16_t { ScreenFrontEnd = 0, ScreenClassic = 1, ScreenModern = 2, ScreenAbout = 3 };

inline int16_t Screen = 0;
inline bool QuitRequested = false;
inline bool FrameToggle = false;
inline int32_t AnimTick = 0, FlashTick = 0, ClockTick = 0;
inline int32_t LastAnimTick = 0, LastFlashTick = 0, LastClockTick = 0;
inline int16_t LoopIndex = 0;

// Main-loop passes run so far (the first pass is 1); start-up frames do not count.
inline int32_t PassNumber = 0;
