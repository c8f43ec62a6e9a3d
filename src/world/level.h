// The world strip 2560 pixels wide, its theme and name, the camera, and the
// backdrop of sky, clouds, hills and ground.
#pragma once

#include <cstdint>
#include <string>

inline int16_t ScrollX = 0;
inline int16_t CloudDrift = 0;
inline int16_t LevelTheme = 0;
inline int16_t LevelAdjectiveIndex = 0;
inline int16_t LevelNounIndex = 0;

// A new game's theme and name, both drawn from the random source.
void ResetLevel();
void MakeLevelName();
// The upper-case level name the head-up display shows.
std::string LevelName();
void UpdateCamera();
void DrawBackground();
// The cloud slide of the 50-millisecond tick: one pixel left, wrapping at 400.
void StepCloudDrift();
