// The classic game's objects: a self-flying chopper, falling bombs and
// soldiers on a fixed play field, the status lines and the end texts.
#pragma once

#include <cstdint>
#include <string>

// The classic mode's state: which of its two screens shows, the game's
// counters, the chosen background colour and the fading status message.
// The end display of a finished game is part of the game screen
// (ClassicOver tells them apart).
enum ClassicScreenId : int16_t { ClassicTitleScreen = 0, ClassicGameScreen = 1 };

inline ClassicScreenId ClassicScreen = ClassicTitleScreen;
inline bool ClassicOver = false;
inline int32_t ClassicScore = 0;
inline int16_t ClassicMissed = 0;
inline float ClassicBackRed = 0, ClassicBackGreen = 0, ClassicBackBlue = 0;
inline std::string MessageText;
inline float MessageAlpha = 0;
inline bool MessageRising = false;

inline constexpr int16_t ClassicFieldX = 116;
inline constexpr int16_t ClassicFieldY = 35;

// The facing is the column of the chopper's sheet its frames are cut from.
inline constexpr int16_t ClassicFacingLeft = 0;
inline constexpr int16_t ClassicFacingRight = 85;
// Where every classic game starts: near the left end of the top, facing right.
inline constexpr int16_t ClassicStartX = 128;
inline constexpr int16_t ClassicStartY = 56;

inline int16_t ClassicChopperX = ClassicStartX;
inline int16_t ClassicChopperY = ClassicStartY;
inline int16_t ClassicChopperFacing = ClassicFacingRight;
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

// A game from its start: no score, hits or misses, every slot free and the
// chopper at its start. The background colour and the message stay.
void ResetClassic();
// Post a status message: it fades in from nothing.
void PostMessage(const std::string& text);
// No message, and none fading in.
void ResetClassicMessage();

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
