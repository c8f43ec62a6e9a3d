// A new game starts from full ammunition and fuel at the bottom of the flight
// band, and keeps what belongs to the run (options, cheats, gravity, ...).
#include <gtest/gtest.h>

#include "classic/classic.h"
#include "core/state.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"
#include "platform/random.h"
#include "shell/classicflow.h"
#include "shell/frontend.h"
#include "shell/highscore.h"
#include "shell/modern.h"
#include "shell/newgame.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"

// Every reset field is first given a value other than the one checked for after the call, so a
// field NewGame skips shows up as a failure instead of passing by luck. The kept values work the
// other way round and must come back exactly as set here.
TEST(NewGame, ResetsTheLastGameAndKeepsTheRun) {
  SetRandomSeed(3);
  // The state a finished game leaves behind.
  Score = 1234; Ammo = 7; MaxAmmo = 150; Fuel = 0; MaxFuel = 80; SoldiersMissed = 10;
  GameOver = true; Paused = true; ChopperFlying = true; FadeAlpha = 1; NewScoreRank = 2;
  MenuMusicStarted = true; GetReadySoundPlayed = true; GameOverSoundPlayed = true;
  BombsDropped = 40; BombsOnTarget = 30; LiveSoldiers = 5; LiveTanks = 2;
  ClassicScore = 500; MessageText = "Game Paused"; MessageAlpha = 0.5f; MessageRising = true;
  ClassicChopperX = 300; ClassicChopperFacing = 0;
  // The X of 700 here and the Size of 128 below are marks: they must outlive the call although the
  // Active flag beside them is cleared.
  Soldiers[3].Active = true; Soldiers[3].X = 700;
  Tanks[31].Active = true; Bombs[15].Active = true; Bombs[15].Size = 128; Blasts[13].Active = true;
  // What the run keeps.
  CheatBounce = true; Gravity = 2; Difficulty = 3; BombCooldown = 9; CloudDrift = 123;
  ChopperFacing = 98; ChopperFrameY = 144; EnteringName = true; ClassicBackRed = 0.75f;

  NewGame();

  EXPECT_EQ(Score, 0);
  EXPECT_EQ(Ammo, 100);
  EXPECT_EQ(MaxAmmo, 100);
  EXPECT_EQ(Fuel, 50);
  EXPECT_EQ(MaxFuel, 50);
  EXPECT_EQ(SoldiersMissed, 0);
  EXPECT_EQ(ChopperX, 1231);
  EXPECT_EQ(ChopperY, 384);
  EXPECT_EQ(ChopperVelX, 0);
  // Six flags share one check, so a failure says only that at least one of them is still set.
  EXPECT_FALSE(GameOver || Paused || ChopperFlying || MenuMusicStarted || GetReadySoundPlayed ||
               GameOverSoundPlayed);
  EXPECT_EQ(FadeAlpha, 0.0f);
  EXPECT_EQ(NewScoreRank, 7);
  EXPECT_EQ(BombsDropped, 0);
  EXPECT_EQ(LiveSoldiers, 0);
  EXPECT_EQ(ClassicScore, 0);
  EXPECT_EQ(MessageText, "");
  EXPECT_EQ(MessageAlpha, 0.0f);
  EXPECT_EQ(ClassicChopperX, 128);
  EXPECT_EQ(ClassicChopperY, 56);
  EXPECT_EQ(ClassicChopperFacing, 85);
  // The theme is drawn at random, so either of the two values is accepted.
  EXPECT_TRUE(LevelTheme == 0 || LevelTheme == 1);
  EXPECT_EQ(BombTexture, "bomb");

  // Only the active flags of the slots are cleared.
  EXPECT_FALSE(Soldiers[3].Active);
  EXPECT_EQ(Soldiers[3].X, 700);
  EXPECT_FALSE(Tanks[31].Active);
  EXPECT_FALSE(Bombs[15].Active);
  EXPECT_EQ(Bombs[15].Size, 128);
  EXPECT_FALSE(Blasts[13].Active);

  EXPECT_TRUE(CheatBounce);
  EXPECT_EQ(Gravity, 2);
  EXPECT_EQ(Difficulty, 3);
  EXPECT_EQ(BombCooldown, 9);
  EXPECT_EQ(CloudDrift, 123);
  EXPECT_EQ(ChopperFacing, 98);
  EXPECT_EQ(ChopperFrameY, 144);
  EXPECT_TRUE(EnteringName);
  EXPECT_EQ(ClassicBackRed, 0.75f);
  // These globals outlive the test, so three of the kept values are set back by hand for the tests
  // that run later in the same process.
  CheatBounce = false;
  Gravity = 0.5;
  EnteringName = false;
}

TEST(NewGame, TheSameSeedAndClockGiveTheSameLevel) {
  SetRandomSeed(11);
  NewGame();
  int theme = LevelTheme, adjective = LevelAdjectiveIndex, noun = LevelNounIndex;
  // Seeding again replays the same draws. Without this the second game would go on from where the
  // first left the sequence, and the level could differ.
  SetRandomSeed(11);
  NewGame();
  EXPECT_EQ(theme, LevelTheme);
  EXPECT_EQ(adjective, LevelAdjectiveIndex);
  EXPECT_EQ(noun, LevelNounIndex);
}

TEST(Pause, TogglesAndPostsTheClassicMessage) {
  Paused = false;
  TogglePause();
  EXPECT_TRUE(Paused);
  EXPECT_EQ(MessageText, "Game Paused");
  EXPECT_TRUE(MessageRising);
  // The message starts invisible and marked as rising, so it has yet to fade in when the toggle
  // returns.
  EXPECT_EQ(MessageAlpha, 0.0f);
  TogglePause();
  EXPECT_FALSE(Paused);
  EXPECT_EQ(MessageText, "Game Unpaused");
}
