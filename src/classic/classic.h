// The classic game's objects: a self-flying chopper, falling bombs and
// soldiers on a fixed play field, the status lines and the end texts.
#pragma once

#include <cstdint>
#include <string>

// The classic mode's state: which of its two screens shows, the game's
// counters, the chosen background colour and the fading status message.
inline int16_t ClassicScreen = 0;  // 0 title, 1 game
inline bool ClassicOver = false;
inline int32_t ClassicScore = 0;
inline int16_t ClassicMissed = 0;
inline float ClassicBackRed = 0, ClassicBackGreen = 0, ClassicBackBlue = 0;
inline std::string MessageText;
inline float MessageAlpha = 0;
inline bool MessageRising = false;

inline constexpr int16_t ClassicFieldX = 116;
inline constexpr int16_t ClassicFieldY = 35;

inline int16_t ClassicChopperX = 128;
inline int16_t ClassicChopperY = 56;
inline int16_t ClassicChopperFacing = 85;
inline int16_t ClassicChopperFrameY = 0;

struct ClassicBombRec {
  bool Active = false;
  int16_t X = 0;
  int16_t Y = 0;
  int16_t HitsLeft = 0;
  int16_t Age = 0;
  int16_t FrameY = 0;
  double VelY = 0;
};

struct ClassicSoldierRec {
  bool Active = false;
  int16_t X = 0;
  int16_t Y = 0;
  int16_t FrameY = 0;
};

inline ClassicBombRec ClassicBombs[10];
inline ClassicSoldierRec ClassicSoldiers[256];
inline int16_t ClassicLiveSoldiers = 0;
inline int16_t ClassicHits = 0;

void DrawClassicBackground();
void MoveClassicChopper();
void DrawClassicChopper();
void DropClassicBomb();
void UpdateClassicBombs();
void CheckClassicSpawn();
void SpawnClassicSoldier();
void UpdateClassicSoldiers();
void AnimateClassic();
void DrawClassicHud();
void DrawClassicEnd();
// The 250-millisecond ageing of every active bomb.
void AgeClassicBombs();
