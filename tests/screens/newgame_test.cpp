// A new game as the player and the harness see it: whatever the last game
// left, the next one starts like the first, and the run's own state stays.
#include <gtest/gtest.h>

#include <string>

#include "classic/classic.h"
#include "core/state.h"
#include "forces/crates.h"
#include "forces/popups.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"
#include "platform/random.h"
#include "platform/system.h"
#include "screens/game_dump.h"
#include "screens/highscore.h"
#include "screens/newgame.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"

namespace {

constexpr uint64_t kSeed = 3;

std::string NewGameDump() {
  SetRandomSeed(kSeed);
  NewGame();
  return DumpGameState();
}

// Everything a long modern and classic game can leave behind that a new
// game starts afresh. The slots' other fields stay as they are, as in play.
void LeaveAFinishedGame() {
  Score = 1234; SoldiersMissed = 10; Ammo = 7; MaxAmmo = 150; Fuel = 0; MaxFuel = 80;
  SoldiersKilled = 40; TanksKilled = 3; CratesCaught = 5; BombsDropped = 40; BombsOnTarget = 30;
  GameOver = true; Paused = true; GetReadySoundPlayed = true; GameOverSoundPlayed = true;
  MenuMusicStarted = true; FadeAlpha = 1; NewScoreRank = 2;
  ChopperX = 600; ChopperY = 402; ChopperVelX = 3; ChopperVelY = 7.5; ChopperFlying = true;
  BombTexture = "bigbomb"; LevelTheme = 1; LevelAdjectiveIndex = 3; LevelNounIndex = 0;
  LiveSoldiers = 5; LiveTanks = 2;
  Soldiers[3].Active = Soldiers[255].Active = true;
  Tanks[31].Active = true;
  Crates[15].Active = true;
  Popups[31].Active = true;
  Bombs[15].Active = Blasts[13].Active = true;
  ClassicScore = 500; ClassicOver = true; ClassicMissed = 10; ClassicHits = 9; ClassicLiveSoldiers = 4;
  ClassicChopperX = 300; ClassicChopperY = 120; ClassicChopperFacing = ClassicFacingLeft;
  ClassicBombs[9].Active = ClassicSoldiers[255].Active = true;
  MessageText = "Game Paused"; MessageAlpha = 0.5f; MessageRising = true;
}

// The reseed mixes in the clock, so the clock stands still as under the
// harness: two new games with the same seed draw the same level.
class NewGameTest : public ::testing::Test {
 protected:
  void SetUp() override { ConfigureSystem("", 16, true); }
  void TearDown() override { ConfigureSystem("", 0, false); }
};

TEST_F(NewGameTest, AfterAFinishedGameTheStateIsThatOfTheFirstGame) {
  std::string first = NewGameDump();
  LeaveAFinishedGame();
  EXPECT_EQ(NewGameDump(), first);
}

// What the player sees at the start of every game, the first one included.
TEST_F(NewGameTest, StartsOnTheGroundWithFullSuppliesAndAGetReady) {
  LeaveAFinishedGame();
  NewGameDump();
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(SoldiersMissed, 0);
  EXPECT_EQ(Ammo, 100);
  EXPECT_EQ(MaxAmmo, 100);  // a raised capacity is gone
  EXPECT_EQ(Fuel, 50);
  EXPECT_EQ(MaxFuel, 50);
  EXPECT_EQ(ChopperX, 1231);
  EXPECT_EQ(ChopperY, 384);
  EXPECT_FALSE(ChopperFlying);
  EXPECT_FALSE(GetReadySoundPlayed);
  EXPECT_FALSE(MenuMusicStarted);  // the title tune starts again in the menu
  EXPECT_EQ(NewScoreRank, 7);
  EXPECT_EQ(BombTexture, "bomb");
  EXPECT_NE(LevelName(), "");
  EXPECT_EQ(ClassicChopperX, 128);
  EXPECT_EQ(ClassicChopperY, 56);
  EXPECT_EQ(ClassicChopperFacing, ClassicFacingRight);
  EXPECT_EQ(MessageText, "");
}

TEST_F(NewGameTest, KeepsTheRunsOwnStateAndTheSlotsLeftovers) {
  CheatsUnlocked = CheatBounce = CheatClassicPhysics = true;
  Gravity = 2; Difficulty = 3; SoundEnabled = false; VoiceEnabled = false; GameStyle = 0;
  BombCooldown = 9; CloudDrift = 123; ChopperFacing = 98; ChopperFrameY = 144;
  EnteringName = true; ClassicBackRed = 0.75f; ClassicScreen = ClassicGameScreen;
  Soldiers[3].Active = true; Soldiers[3].X = 700;
  Bombs[15].Active = true; Bombs[15].Size = 128;

  NewGameDump();

  EXPECT_TRUE(CheatsUnlocked && CheatBounce && CheatClassicPhysics);
  EXPECT_EQ(Gravity, 2);
  EXPECT_EQ(Difficulty, 3);
  EXPECT_FALSE(SoundEnabled || VoiceEnabled);
  EXPECT_EQ(BombCooldown, 9);
  EXPECT_EQ(CloudDrift, 123);
  EXPECT_EQ(ChopperFacing, 98);
  EXPECT_EQ(ChopperFrameY, 144);
  EXPECT_TRUE(EnteringName);
  EXPECT_EQ(ClassicBackRed, 0.75f);
  EXPECT_EQ(ClassicScreen, ClassicGameScreen);
  // A slot keeps its old fields until it is used again.
  EXPECT_FALSE(Soldiers[3].Active);
  EXPECT_EQ(Soldiers[3].X, 700);
  EXPECT_FALSE(Bombs[15].Active);
  EXPECT_EQ(Bombs[15].Size, 128);

  CheatsUnlocked = CheatBounce = CheatClassicPhysics = false;
  Gravity = 0.5; Difficulty = 1; SoundEnabled = VoiceEnabled = true;
  EnteringName = false; ClassicScreen = ClassicTitleScreen;
}

TEST_F(NewGameTest, TheSameSeedAndClockGiveTheSameLevel) {
  NewGameDump();
  int theme = LevelTheme, adjective = LevelAdjectiveIndex, noun = LevelNounIndex;
  NewGameDump();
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
  EXPECT_EQ(MessageAlpha, 0.0f);
  TogglePause();
  EXPECT_FALSE(Paused);
  EXPECT_EQ(MessageText, "Game Unpaused");
}

}  // namespace
