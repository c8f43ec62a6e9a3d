// The classic keys: background presets and colour steps, Esc, F2, Y, N,
// the sound toggle, the facing keys, Space and the score cheat.
#include <gtest/gtest.h>

#include "classic_fixture.h"

TEST_F(ClassicTest, RedPressedFiveTimesStepsByQuartersAndWraps) {
  const char* messages[] = {"Red Level is 25%", "Red Level is 50%", "Red Level is 75%", "Red Level is 100%",
                            "Red Level is 0%"};
  // Quarters are exact in binary, so the levels can be compared for equality. The fifth press
  // would pass 100% and wraps to 0.
  const float levels[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.0f};
  for (int press = 0; press < 5; ++press) {
    ClassicStepRed();
    EXPECT_EQ(ClassicBackRed, levels[press]) << press;
    EXPECT_EQ(MessageText, messages[press]);
    EXPECT_TRUE(MessageRising);
  }
  // Stepping red must leave the other two channels alone.
  EXPECT_EQ(ClassicBackGreen, 0.0f);
  EXPECT_EQ(ClassicBackBlue, 0.0f);
}

TEST_F(ClassicTest, ColourStepsFromPresetLevels) {
  // A step adds 0.25 to the preset's own level and falls to 0 when the sum passes 1. Preset 8 has
  // red 0.3, giving 55%, and blue 0.9, giving 1.15 and so 0%. Preset 9 has blue 0.23, giving 48%.
  struct Case {
    int preset;
    void (*step)();
    const char* message;
  } cases[] = {
      {0, ClassicStepGreen, "Green Level is 25%"}, {0, ClassicStepBlue, "Blue Level is 25%"},
      {8, ClassicStepRed, "Red Level is 55%"},     {8, ClassicStepBlue, "Blue Level is 0%"},
      {9, ClassicStepGreen, "Green Level is 0%"},  {9, ClassicStepBlue, "Blue Level is 48%"},
      {9, ClassicStepRed, "Red Level is 40%"},
  };
  for (const Case& c : cases) {
    // The preset sets all three channels, so no row depends on the step made in the row before.
    ClassicPresetKey(c.preset, true);
    c.step();
    EXPECT_EQ(MessageText, c.message) << "preset " << c.preset;
  }
}

TEST_F(ClassicTest, EveryPresetSetsItsColourAndMessage) {
  struct Case {
    int key;
    float red, green, blue;
    const char* message;
  } cases[] = {
      {1, 0.5f, 0, 0, "Background Color #1 Selected"},     {2, 0, 0, 0.5f, "Background Color #2 Selected"},
      {3, 0, 0.5f, 0, "Background Color #3 Selected"},     {4, 0.5f, 0.5f, 0, "Background Color #4 Selected"},
      {5, 0, 0.5f, 0.5f, "Background Color #5 Selected"},  {6, 0.5f, 0, 0.5f, "Background Color #6 Selected"},
      {7, 0.5f, 0.5f, 0.5f, "Background Color #7 Selected"}, {8, 0.3f, 0.3f, 0.9f, "Background Color #8 Selected"},
      {9, 0.15f, 0.79f, 0.23f, "Background Color #9 Selected"}, {0, 0, 0, 0, "Default Background Color Selected"},
  };
  // Key 0 comes last on purpose of the check: it follows preset 9, whose three levels are all
  // above zero, so its zeros show that each channel is really written.
  for (const Case& c : cases) {
    ClassicPresetKey(c.key, true);
    EXPECT_EQ(ClassicBackRed, c.red) << c.key;
    EXPECT_EQ(ClassicBackGreen, c.green) << c.key;
    EXPECT_EQ(ClassicBackBlue, c.blue) << c.key;
    EXPECT_EQ(MessageText, c.message);
  }
}

TEST_F(ClassicTest, HeldPresetWinsOverColourStepsAndPostsOnce) {
  // Frame 1: 8 goes down. Later frames: 8 still held while R, B, G are pressed
  // after it, as the key handler tests them.
  ClassicPresetKey(8, true);
  EXPECT_EQ(MessageText, "Background Color #8 Selected");
  DrawClassicFrame();
  // The null entry stands for a frame with 8 held and no colour key; it lets the loop check that
  // the preset also undoes the green step.
  void (*steps[])() = {ClassicStepRed, ClassicStepBlue, ClassicStepGreen, nullptr};
  for (void (*step)() : steps) {
    // With false the key counts as held and not as newly pressed: the colours are set again but no
    // message is posted.
    ClassicPresetKey(8, false);
    EXPECT_EQ(ClassicBackRed, 0.3f);
    EXPECT_EQ(ClassicBackGreen, 0.3f);
    EXPECT_EQ(ClassicBackBlue, 0.9f);
    // The step comes after the preset within the frame, so its level lasts until the next pass
    // puts the preset back.
    if (step) step();
  }
  // Green went from 0.3 to 0.55. The message outlives the later held call, which shows that
  // holding does not post.
  EXPECT_EQ(MessageText, "Green Level is 55%");
  // Held on its own, the preset keeps the message fading rather than restarting it.
  PostMessage("Background Color #8 Selected");
  DrawClassicFrame();
  ClassicPresetKey(8, false);
  DrawClassicFrame();
  // Two rising frames of 0.05 each. A message restarted by the held key would stand at 0.05.
  EXPECT_FLOAT_EQ(MessageAlpha, 0.1f);
}

TEST_F(ClassicTest, EscapeLeavesTheTitleOrEndsAnUnpausedGame) {
  // On the title Esc leads to the front end, in a running game it ends the game, and in a paused
  // game it does nothing.
  struct Case {
    int16_t classicScreen;
    bool paused;
    int16_t wantScreen;
    bool wantOver;
  } cases[] = {
      {0, false, ScreenFrontEnd, false},
      {1, false, ScreenClassic, true},
      {1, true, ScreenClassic, false},
  };
  for (const Case& c : cases) {
    SetUp();
    ClassicScreen = static_cast<ClassicScreenId>(c.classicScreen);
    Paused = c.paused;
    ClassicEscapeKey();
    EXPECT_EQ(Screen, c.wantScreen) << c.classicScreen << c.paused;
    EXPECT_EQ(ClassicOver, c.wantOver) << c.classicScreen << c.paused;
    // Leaving for the front end does not change which classic screen is set.
    EXPECT_EQ(ClassicScreen, c.classicScreen);
  }
}

TEST_F(ClassicTest, PauseStillWorksOnTheEndDisplay) {
  ClassicOver = true;
  TogglePause();
  EXPECT_TRUE(Paused);
  EXPECT_EQ(MessageText, "Game Paused");
  TogglePause();
  EXPECT_FALSE(Paused);
  EXPECT_EQ(MessageText, "Game Unpaused");
}

TEST_F(ClassicTest, F2StartsAGameOnlyFromTheTitle) {
  // From the game screen F2 is ignored, whether the game is over or not; from the title it resets
  // the game.
  struct Case {
    int16_t classicScreen;
    bool over;
    bool wantsNewGame;
  } cases[] = {{1, false, false}, {1, true, false}, {0, false, true}};
  for (const Case& c : cases) {
    SetUp();
    ClassicScreen = static_cast<ClassicScreenId>(c.classicScreen);
    ClassicOver = c.over;
    // These values all differ from the starting ones, so a reset can be told from a field left
    // alone.
    ClassicScore = 450;
    ClassicMissed = 3;
    ClassicChopperX = 40;
    ClassicBackBlue = 0.75f;
    MessageText = "Blue Level is 75%";
    ClassicStartGame();
    EXPECT_EQ(ClassicScreen, 1);
    EXPECT_EQ(ClassicScore, c.wantsNewGame ? 0 : 450);
    EXPECT_EQ(ClassicMissed, c.wantsNewGame ? 0 : 3);
    EXPECT_EQ(ClassicChopperX, c.wantsNewGame ? 128 : 40);
    EXPECT_EQ(ClassicOver, c.wantsNewGame ? false : c.over);
    EXPECT_EQ(MessageText, c.wantsNewGame ? "" : "Blue Level is 75%");
    EXPECT_EQ(ClassicBackBlue, 0.75f);  // the colour survives a new game
  }
}

TEST_F(ClassicTest, ScoreCheatOnlyWhileUnlockedAndF2ClearsIt) {
  // While locked, the cheat must neither change the score nor post a message.
  ClassicScoreCheat();
  EXPECT_EQ(ClassicScore, 0);
  EXPECT_EQ(MessageText, "");
  CheatsUnlocked = true;
  ClassicScreen = ClassicTitleScreen;
  ClassicScoreCheat();
  EXPECT_EQ(ClassicScore, 99950);
  EXPECT_NE(MessageText.find("K"), std::string::npos);
  EXPECT_NE(MessageText.find("99,950"), std::string::npos);
  // Starting from the title resets the score, so a cheat used there does not carry into the game.
  ClassicStartGame();
  EXPECT_EQ(ClassicScore, 0);
  // In a game the cheat brings the win within one hit.
  ClassicScoreCheat();
  // The soldier steps from 100 to 101 while the bomb falls to 356 at x 101, well inside the hit
  // box. The 50 points lift 99950 to 100000.
  ClassicSoldiers[0] = {true, 100, 355, 0};
  ClassicLiveSoldiers = 1;
  ClassicBombs[0] = {true, 101, 355, 3, 0, 0, 1};
  RunClassicMode();
  EXPECT_TRUE(ClassicOver);
  EXPECT_EQ(ClassicScore, 100000);
}

TEST_F(ClassicTest, PlayAgainAndBackToTitleNeedAFinishedGame) {
  // The first row alone has a finished game on the game screen, which both keys require. In the
  // last row the screen is the title already, so N leaves it as it is.
  struct Case {
    int16_t classicScreen;
    bool over;
    bool wantReplay;
    int16_t wantScreenAfterN;
  } cases[] = {{1, true, true, 0}, {1, false, false, 1}, {0, true, false, 0}};
  for (const Case& c : cases) {
    SetUp();
    ClassicScreen = static_cast<ClassicScreenId>(c.classicScreen);
    ClassicOver = c.over;
    ClassicScore = 700;
    ClassicHits = 14;
    ClassicMissed = 10;
    ClassicLiveSoldiers = 2;
    // Slots from the middle and the end, so a reset that frees just the first slots would be
    // noticed.
    ClassicSoldiers[5].Active = true;
    ClassicBombs[9].Active = true;
    ClassicChopperX = 3;
    ClassicChopperY = 300;
    ClassicChopperFacing = 0;
    ClassicPlayAgain();
    EXPECT_EQ(ClassicOver, c.wantReplay ? false : c.over);
    EXPECT_EQ(ClassicScore, c.wantReplay ? 0 : 700);
    EXPECT_EQ(ClassicHits, c.wantReplay ? 0 : 14);
    EXPECT_EQ(ClassicMissed, c.wantReplay ? 0 : 10);
    EXPECT_EQ(ClassicLiveSoldiers, c.wantReplay ? 0 : 2);
    EXPECT_EQ(ClassicSoldiers[5].Active, !c.wantReplay);
    EXPECT_EQ(ClassicBombs[9].Active, !c.wantReplay);
    EXPECT_EQ(ClassicChopperX, c.wantReplay ? 128 : 3);
    EXPECT_EQ(ClassicChopperY, c.wantReplay ? 56 : 300);
    EXPECT_EQ(ClassicChopperFacing, c.wantReplay ? 85 : 0);
    // Put back because a successful replay has cleared it, and N needs a finished game.
    ClassicOver = c.over;
    ClassicBackToTitle();
    EXPECT_EQ(ClassicScreen, c.wantScreenAfterN) << c.classicScreen << c.over;
  }
}

TEST_F(ClassicTest, SoundKeyTogglesEffectsWithAMessage) {
  ClassicToggleSound();
  EXPECT_FALSE(SoundEnabled);
  EXPECT_EQ(MessageText, "Sound Disabled");
  ClassicToggleSound();
  EXPECT_TRUE(SoundEnabled);
  EXPECT_EQ(MessageText, "Sound Enabled");
}

TEST_F(ClassicTest, FacingKeysTurnTheChopperUnlessPaused) {
  ClassicFaceLeft();
  EXPECT_EQ(ClassicChopperFacing, 0);
  ClassicFaceRight();
  EXPECT_EQ(ClassicChopperFacing, 85);
  Paused = true;
  ClassicFaceLeft();
  EXPECT_EQ(ClassicChopperFacing, 85);
  // The chopper has to face left before the second pause; otherwise a refused turn to the right
  // could not be told from one that was carried out.
  Paused = false;
  ClassicFaceLeft();
  Paused = true;
  ClassicFaceRight();
  EXPECT_EQ(ClassicChopperFacing, 0);
}

TEST_F(ClassicTest, SpaceDropsBombsOnlyInTheGame) {
  ClassicScreen = ClassicTitleScreen;
  // On the title the key must not release a bomb.
  ClassicSpaceKey();
  EXPECT_FALSE(ClassicBombs[0].Active);
  ClassicScreen = ClassicGameScreen;
  ClassicSpaceKey();
  EXPECT_TRUE(ClassicBombs[0].Active);
}

TEST_F(ClassicTest, HoldingSpaceOnTheEndDisplayFillsAllTenSlots) {
  ClassicOver = true;
  int32_t soundsBefore = SoundStartCount(2);
  // In each tick the first call drops a bomb and the other four are refused, as that bomb still
  // has age 0. Ageing then clears the way for the next slot, so ten ticks fill the array and the
  // other thirty find no room.
  for (int tick = 0; tick < 40; ++tick) {
    for (int frame = 0; frame < 5; ++frame) ClassicSpaceKey();
    AgeClassicBombs();
  }
  for (const ClassicBombRec& bomb : ClassicBombs) EXPECT_TRUE(bomb.Active);
  // One start of sound 2 for each bomb released, and none for the 190 refused calls.
  EXPECT_EQ(SoundStartCount(2), soundsBefore + 10);
}
