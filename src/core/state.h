// The game-wide state every game module reads and writes directly: the
// options, the modern game's counters, the flow flags and the cheats.
#pragma once

#include <cstdint>

// Options.
inline bool SoundEnabled = true;
inline bool VoiceEnabled = true;
inline int16_t Difficulty = 1;  // 1 Simple, 2 Challenging, 3 Insane
// "Get Ready!" and "Paused" drawn on every frame instead of every other one
// (a setting for players who are troubled by blinking).
inline bool SteadyMessages = false;

// Modern-game resources and counters.
inline int32_t Score = 0;
inline int16_t SoldiersMissed = 0;
inline int16_t Ammo = 0;
inline int16_t MaxAmmo = 0;
inline int16_t Fuel = 0;
inline int16_t MaxFuel = 0;
inline int16_t SoldiersKilled = 0;
inline int16_t TanksKilled = 0;
inline int16_t CratesCaught = 0;
inline int16_t BombsDropped = 0;
inline int16_t BombsOnTarget = 0;

// The accuracy tally: each release adds 2 to BombsDropped, each direct hit
// 2 and each blast kill 1 to BombsOnTarget, each stopping at the top of its
// 16 bits. Once the releases are full neither counts on: hits alone would
// climb towards 100% and a gold medal nobody earned.
inline bool AccuracyTallyFull() { return BombsDropped >= 32767; }
inline void CountBombRelease() {
  if (!AccuracyTallyFull()) BombsDropped = static_cast<int16_t>(BombsDropped > 32765 ? 32767 : BombsDropped + 2);
}
inline void CountBombsOnTarget(int16_t points) {
  if (AccuracyTallyFull()) return;
  int32_t sum = int32_t(BombsOnTarget) + points;
  BombsOnTarget = static_cast<int16_t>(sum > 32767 ? 32767 : sum);
}

// Game flow flags.
inline int16_t GameStyle = 0;
inline bool Paused = false;
inline bool GameOver = false;
inline bool GetReadySoundPlayed = false;
inline bool GameOverSoundPlayed = false;
// Cleared, the title tune starts again the next time the main menu shows.
inline bool MenuMusicStarted = false;
inline float FadeAlpha = 0;  // the results screen's fade, 0 to 1
// The high-score row this game won, 0 to 4; 7 while it has won none.
inline int16_t NewScoreRank = 0;
inline constexpr int16_t NoScoreRank = 7;

// The flow flags and the score of a game from its start. The options, the
// style, the cheats and Gravity stay as they are.
inline void ResetGameState() {
  MenuMusicStarted = false;
  GameOverSoundPlayed = false;
  GetReadySoundPlayed = false;
  Paused = false;
  FadeAlpha = 0;
  GameOver = false;
  Score = 0;
  SoldiersMissed = 0;
  NewScoreRank = NoScoreRank;
}

// Cheat flags: changed only by the console, kept across games.
inline bool CheatsUnlocked = false;
inline bool CheatInvulnerable = false;
inline bool CheatBounce = false;
inline bool CheatClassicPhysics = false;
inline bool CheatUpgradeCratesOnly = false;

// The one downward acceleration, pixels per frame per frame.
inline double Gravity = 0.5;
