// The player's bombs and the blasts they (and the crash) leave behind.
#pragma once

#include <cstdint>
#include <string>

struct BombRec {
  bool Active = false;
  int16_t X = 0;
  int16_t Y = 0;
  double VelY = 0;
  int16_t Size = 0;
};

struct BlastRec {
  bool Active = false;
  int16_t X = 0;
  int16_t Y = 0;
  int16_t FrameX = 0;
};

inline BombRec Bombs[16];
inline BlastRec Blasts[16];
inline std::string BombTexture = "bomb";
inline int16_t BombCooldown = 0;

// A new game's full magazine of plain bombs, the accuracy tally at zero and
// no bomb or blast out. The cooldown runs on from the last game.
void ResetBombs();
void DropBomb();
void UpdateBombs();
void AddBlast(int16_t x, int16_t y, int16_t slot);
void DrawBlasts();
// The blast frame step of the 50-millisecond tick.
void StepBlasts();
// The cooldown count of the 50-millisecond tick (while flying and not over);
// it stops at the top of its range instead of wrapping round negative.
void StepBombCooldown();
// The large-bomb cheat: 128 in every slot unless slot 0 already is, else 32.
void ToggleLargeBombs();
