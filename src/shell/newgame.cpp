// Setting up a new game: what every game starts from, and what it keeps
// from the last one (options, cheats, gravity, cooldown, cloud drift).
#include "shell/newgame.h"

#include "classic/classic.h"
#include "core/conventions.h"
#include "core/state.h"
#include "forces/crates.h"
#include "forces/popups.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"
#include "platform/random.h"
#include "shell/classicflow.h"
#include "shell/frontend.h"
#include "shell/highscore.h"
#include "shell/modern.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"

namespace {

// Only the active flags: a slot keeps its other fields until it is reused.
void ClearEntitySlots() {
  for (PopupRec& popup : Popups) popup.Active = false;
  for (ClassicBombRec& bomb : ClassicBombs) bomb.Active = false;
  // Bombs, Blasts and Crates are cleared by one shared index, so each of them must hold at least
  // 16 slots.
  for (int i = 0; i < 16; ++i) {
    Bombs[i].Active = false;
    Blasts[i].Active = false;
    Crates[i].Active = false;
  }
  for (ClassicSoldierRec& soldier : ClassicSoldiers) soldier.Active = false;
  for (SoldierRec& soldier : Soldiers) soldier.Active = false;
  for (TankRec& tank : Tanks) tank.Active = false;
}

}  // namespace

void NewGame() {
  MessageAlpha = 0;
  MessageRising = false;
  MessageText = "";
  ClassicScore = 0;

  MenuMusicStarted = false;
  CratesCaught = 0;
  SoldiersKilled = 0;
  TanksKilled = 0;
  BombsOnTarget = 0;
  BombsDropped = 0;
  GameOverSoundPlayed = false;
  ChopperFlying = false;
  ClassicOver = false;
  GetReadySoundPlayed = false;
  Paused = false;
  FadeAlpha = 0;
  GameOver = false;

  // The reseeding has to come before the draw below, so that the theme already belongs to the new
  // random sequence. A draw of 0.3 gives theme 0, a draw of 0.7 gives floor(1.4) = 1.
  Randomize();
  LevelTheme = static_cast<int16_t>(IntFloor(Rnd() * 2.0));

  MaxAmmo = 100;
  Ammo = 100;

  ClassicMissed = 0;
  ClassicHits = 0;
  ClassicLiveSoldiers = 0;
  ClassicChopperY = 56;
  ClassicChopperX = 128;
  ClassicChopperFacing = 85;

  ChopperVelX = 0;
  ChopperVelY = 0;
  ChopperY = 384;
  Fuel = 50;
  MaxFuel = 50;
  BombTexture = "bomb";
  // Whole-number arithmetic: 1280 - 49 = 1231.
  ChopperX = static_cast<int16_t>(IntFloor(2560.0 / 2) - IntFloor(196.0 / 4));

  MakeLevelName();

  Score = 0;
  SoldiersMissed = 0;
  // 7 lies outside the ranks 0 to 4 that FinishGame in replay.cpp accepts, so a game that earns no
  // rank puts no player name into its replay.
  NewScoreRank = 7;
  LiveTanks = 0;
  LiveSoldiers = 0;

  // The live counts zeroed above and the active flags cleared here must agree, so both are reset
  // together.
  ClearEntitySlots();
}

void TogglePause() {
  // Flipped first, so that the message names the state just entered.
  Paused = !Paused;
  PostMessage(Paused ? "Game Paused" : "Game Unpaused");
}
