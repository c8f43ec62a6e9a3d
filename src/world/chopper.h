// The player's chopper: take-off, flight under the arrow keys, fuel, crash.
#pragma once

#include <cstdint>

inline int16_t ChopperX = 0;
inline int16_t ChopperY = 0;
inline double ChopperVelX = 0;
inline double ChopperVelY = 0;
inline bool ChopperFlying = false;
inline int16_t ChopperFacing = 0;
inline int16_t ChopperFrameY = 0;

// A new game's chopper on the ground at mid-strip, full of fuel, not yet
// flying. Its facing and frame row stay as the last game left them.
void ResetChopper();
void UpdateChopper();
void DrawChopper();
// The rotor step of the 50-millisecond tick.
void StepChopperRotor();
// The fuel burn of the one-second tick.
void BurnFuelClock();

// Arrow keys held in the modern game (HandleKeys, Screen 2).
void ChopperKeyUp();
void ChopperKeyDown();
void ChopperKeyLeft();
void ChopperKeyRight();
