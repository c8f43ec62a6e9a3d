// One pass of the modern game: the three clocks, what the per-frame
// routines draw over what, the ends of a game and the results screen.
#include "forces/forces_fixture.h"
#include "screens/frontend.h"
#include "sound/sound.h"
#include "world/medals.h"

namespace {

// Runs passes of the modern game on hand-set globals, then checks what they leave in those globals
// and in Drawn, the ordered list of draw records. A test arranges state, sets the ticks it wants
// due and calls RunModernGame, or calls DrawResultsScreen or a key routine directly when the rest
// of the pass does not matter. FirstDrawn and DrawnAt turn Drawn into indices, and comparing two
// indices tells which picture lies over the other. State is global, so SetUp has to put back
// whatever an earlier test or table row changed.
class ModernTest : public ForcesTest {
 protected:
  // Besides running before each test, this is called again at the top of the table loops, so each
  // row starts from the same state and not from what the last row left. With the ticks and their
  // Last marks all zero, no clock is due until a test moves one.
  void SetUp() override {
    ForcesTest::SetUp();
    FillDefaultHighScores();
    AnimTick = FlashTick = ClockTick = 0;
    LastAnimTick = LastFlashTick = LastClockTick = 0;
    FadeAlpha = 0;
    GameOverSoundPlayed = false;
    NewScoreRank = 7;
    EnteringName = false;
    Screen = ScreenModern;
    CloudDrift = 0;
    BombCooldown = 0;
  }

  // Index of the first record drawn with this name, -1 when none.
  int FirstDrawn(const std::string& name) const {
    // The index doubles as depth: a lower one was drawn earlier and so lies underneath.
    for (size_t i = 0; i < Drawn.size(); i++)
      if (Drawn[i].Name == name) return static_cast<int>(i);
    return -1;
  }

  // Index of the first record drawn with this name at this spot, -1 when
  // none (rectangles have no name).
  int DrawnAt(const std::string& name, int32_t x, int32_t y) const {
    for (size_t i = 0; i < Drawn.size(); i++)
      if (Drawn[i].Name == name && Drawn[i].X == x && Drawn[i].Y == y) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace

// The rows fit a burn of MaxFuel / 100 with the result rounded half to even: 50 - 0.5 = 49.5 goes
// to 50, 49 - 0.5 = 48.5 goes to 48, and 100 - 1.5 = 98.5 goes to 98. The last two rows hold the
// fuel still, once by the pause and once by not flying.
TEST_F(ModernTest, TheOneSecondStepBurnsFuelRoundingHalvesToEven) {
  struct Case {
    int16_t fuel, maxFuel;
    bool paused, flying;
    int16_t after;
  } cases[] = {{50, 50, false, true, 50}, {49, 50, false, true, 48}, {48, 50, false, true, 48},
               {47, 50, false, true, 46}, {100, 150, false, true, 98}, {49, 50, true, true, 49},
               {49, 50, false, false, 49}};
  for (const Case& c : cases) {
    SetUp();
    Fuel = c.fuel;
    MaxFuel = c.maxFuel;
    Paused = c.paused;
    ChopperFlying = c.flying;
    ChopperY = 200;
    // One past the interval of 1000, since reaching it exactly is not enough. The other two ticks
    // stay at zero, so just this step is due.
    ClockTick = 1001;
    RunModernGame();
    EXPECT_EQ(Fuel, c.after) << c.fuel << "/" << c.maxFuel;
    // The mark moves in the paused and grounded rows too: the step is taken and merely burns
    // nothing, so no backlog builds up for later.
    EXPECT_EQ(LastClockTick, 1001);
  }
}

// Each tick is first set exactly to its interval, 1000, 250 and 50, where nothing may run. TintG
// and CloudDrift are given values that a due step would change, so they betray a step that ran
// early even if its mark did not move.
TEST_F(ModernTest, EachClockWaitsForMoreThanItsInterval) {
  Tanks[3].TintG = 0.25f;
  CloudDrift = 399;
  ClockTick = 1000;
  FlashTick = 250;
  AnimTick = 50;
  RunModernGame();
  EXPECT_EQ(LastClockTick, 0);
  EXPECT_EQ(LastFlashTick, 0);
  EXPECT_EQ(LastAnimTick, 0);
  EXPECT_EQ(Tanks[3].TintG, 0.25f);
  EXPECT_EQ(CloudDrift, 399);
  FlashTick = 251;
  AnimTick = 51;
  RunModernGame();
  EXPECT_EQ(LastFlashTick, 251);
  EXPECT_EQ(LastAnimTick, 51);
  EXPECT_EQ(Tanks[3].TintG, 1);
  // The drift wraps: one step on from 399 is 0, not 400.
  EXPECT_EQ(CloudDrift, 0);
}

// Spawning and the bomb cooldown share a condition, in flight with the game not over, while the
// walk frame steps in all four rows. A pause changes none of this, unlike the fuel burn.
TEST_F(ModernTest, TheFiftyMillisecondStepSpawnsOnlyInFlightAndIgnoresThePause) {
  struct Case {
    bool flying, gameOver, paused;
    bool spawns;
  } cases[] = {{true, false, false, true}, {true, false, true, true}, {false, false, false, false},
               {true, true, false, false}};
  for (const Case& c : cases) {
    SetUp();
    ChopperFlying = c.flying;
    ChopperY = 200;
    GameOver = c.gameOver;
    Paused = c.paused;
    // Frame 96 is the last of the walk, so a single step shows as a wrap to 0. Slot 7 leaves slot
    // 0 free for the spawn to take.
    PlaceSoldier(7, 500).FrameY = 96;
    LiveSoldiers = 0;  // room for one more under the schedule
    AnimTick = 51;
    RunModernGame();
    EXPECT_EQ(Soldiers[0].Active, c.spawns);
    EXPECT_EQ(BombCooldown, c.spawns ? 1 : 0);
    EXPECT_EQ(Soldiers[7].FrameY, 0) << "the walk frame always steps";
  }
}

TEST_F(ModernTest, LaterRoutinesDrawOverEarlierOnes) {
  ChopperY = 200;
  PlaceSoldier(0, 1200);
  PlaceTank(0, 1200);
  Crates[0] = CrateRec{true, 1, 1200, 100};
  PlaceBomb(5, 1100, 100);
  AddPopup("+50", 1200, 300);
  Blasts[9] = BlastRec{true, 1150, 384, 0};
  RunModernGame();
  int soldier = FirstDrawn("soldier"), tank = FirstDrawn("tank"), crate = FirstDrawn("crate");
  int bomb = FirstDrawn("bomb"), popup = FirstDrawn("+50"), blast = FirstDrawn("blast");
  // This one check covers all six names. FirstDrawn gives -1 for a missing one, and the strictly
  // rising chain that starts at 0 or more cannot hold a -1.
  ASSERT_GE(soldier, 0);
  EXPECT_LT(soldier, tank);
  EXPECT_LT(tank, crate);
  EXPECT_LT(crate, bomb);
  EXPECT_LT(bomb, popup);
  EXPECT_LT(popup, blast);
}

// Positions are checked as well as pictures: the soldier and the bomb must stay where they were
// placed, so their movement is skipped along with their drawing.
TEST_F(ModernTest, AfterTheGameOnlyBackdropBlastsHudAndResultsAreDrawn) {
  GameOver = true;
  PlaceSoldier(0, 1200);
  PlaceTank(0, 1200);
  PlaceBomb(5, 1100, 100);
  Blasts[9] = BlastRec{true, 1150, 384, 0};
  RunModernGame();
  int soldiers = 0;
  for (const DrawRecord& r : Drawn) soldiers += r.Name == "soldier";
  EXPECT_EQ(soldiers, 1) << "only the tally icon shows a soldier";
  EXPECT_GE(DrawnAt("soldier", 218, 118), 0);
  EXPECT_EQ(Soldiers[0].X, 1200);
  EXPECT_EQ(Bombs[5].Y, 100);
  EXPECT_GE(FirstDrawn("blast"), 0);
  EXPECT_GE(FirstDrawn("Game Over"), 0);
}

TEST_F(ModernTest, TheTenthMissEndsTheGameAtTheEndOfThePass) {
  SoldiersMissed = 9;
  ChopperY = 200;
  // Close enough to the edge that this pass carries him over it and counts the tenth miss.
  PlaceSoldier(0, 2558);
  RunModernGame();
  EXPECT_EQ(SoldiersMissed, 10);
  EXPECT_TRUE(GameOver);
  // GameOver is set after the pass has chosen what to draw, so the results first appear in the
  // next pass.
  EXPECT_EQ(FirstDrawn("Game Over"), -1);
  RunModernGame();
  EXPECT_GE(FirstDrawn("You Missed Ten Soldiers!"), 0);
}

TEST_F(ModernTest, TheResultsShowTalliesMedalAndTableOverTheirBackdrop) {
  GameOver = true;
  SoldiersKilled = 12;
  TanksKilled = 1;
  CratesCaught = 3;
  BombsOnTarget = 5;
  BombsDropped = 2;
  Difficulty = 2;
  Fuel = 0;
  DrawResultsScreen();
  // A sky gradient under everything, the ground strip in two black halves,
  // and the dark panel over them that the texts stand on.
  ASSERT_FALSE(Drawn.empty());
  EXPECT_EQ(Drawn[0].What, DrawRecord::ColorRect);
  EXPECT_EQ(std::make_pair(Drawn[0].Width, Drawn[0].Height), std::make_pair(640, 480));
  int ground = DrawnAt("bg2", 0, 288), groundRight = DrawnAt("bg2", 400, 288);
  ASSERT_GE(ground, 0);
  ASSERT_GE(groundRight, 0);
  for (int half : {ground, groundRight})
    EXPECT_EQ(Drawn[half].Red + Drawn[half].Green + Drawn[half].Blue, 0) << "the strip is a black silhouette";
  int panel = DrawnAt("", 128, 5);
  ASSERT_GE(panel, 0);
  EXPECT_EQ(Drawn[panel].Height, 416);
  // The later of the two halves must still come before the panel, or the strip would cover it.
  EXPECT_GT(panel, std::max(ground, groundRight));
  struct Shown {
    const char* name;
    int32_t x, y;
  } shown[] = {{"Game Over", 185, 20},
               {"You Are Out of Fuel!", 235, 70},
               {"Press Space to Return to the Main Menu", 166, 460},
               {"soldier", 218, 118},
               {" x 12", 253, 133},
               {"tank", 343, 118},
               {" x 1", 378, 133},
               {"bomb", 218, 170},
               {"250%", 253, 180},
               {"crate", 343, 170},
               {" x 3", 378, 180},
               {"missstar", 222, 228},
               {"Platinum Medal Awarded", 253, 235},
               // The table of the difficulty played: its best 900 on top, Teff's 50 at the foot.
               {"900", 246, 315},
               {"Marlo       ", 306, 315},
               {"50", 246, 375},
               {"Teff        ", 306, 375}};
  for (const Shown& s : shown) {
    int at = DrawnAt(s.name, s.x, s.y);
    // A text that was not drawn gives -1 and fails here too, as panel is at least 0. The check is
    // on order, not on cover: the panel ends at y 421, while the Space prompt stands at 460.
    EXPECT_GT(at, panel) << "\"" << s.name << "\" over the panel at " << s.x << "," << s.y;
  }
  EXPECT_EQ(Drawn[DrawnAt("tank", 343, 118)].SrcX, 19) << "the tank icon is cut from its own frame";
  EXPECT_EQ(FirstDrawn("750"), -1) << "not the Simple table";
}

// Ten misses win over an empty tank, and fuel below zero counts as empty. A game ended with
// neither, as by Escape, shows no cause. Collecting all texts at that spot also catches two causes
// drawn over each other.
TEST_F(ModernTest, CauseLines) {
  struct Case {
    int16_t missed, fuel;
    const char* line;
  } cases[] = {{10, 0, "You Missed Ten Soldiers!"}, {10, 20, "You Missed Ten Soldiers!"},
               {3, 0, "You Are Out of Fuel!"},      {3, -1, "You Are Out of Fuel!"},
               {3, 20, nullptr}};
  for (const Case& c : cases) {
    SetUp();
    GameOver = true;
    SoldiersMissed = c.missed;
    Fuel = c.fuel;
    DrawResultsScreen();
    std::vector<std::string> causes;
    for (const DrawRecord& r : Drawn)
      if (r.What == DrawRecord::Text && r.X == 235 && r.Y == 70) causes.push_back(r.Name);
    EXPECT_EQ(causes, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{})
        << c.missed << " missed, fuel " << c.fuel;
  }
}

// Accuracy is hits * 100 / dropped, cut to a whole number: 4 of 6 gives 66, not 67. Nothing
// dropped gives 0% without dividing. The 32767 row needs the product held in more than 16 bits.
TEST_F(ModernTest, AccuracyAndMedalLines) {
  struct Case {
    int16_t hits, dropped;
    const char* accuracy;
    const char* medal;
  } cases[] = {{0, 0, "0%", "No Medal Awarded"},           {4, 6, "66%", "Bronze Medal Awarded"},
               {7, 10, "70%", "Silver Medal Awarded"},      {8, 8, "100%", "Gold Medal Awarded"},
               // Whole numbers like the gauges: a floating-point product would show 56% and 28%.
               {57, 100, "57%", "Bronze Medal Awarded"},    {29, 100, "29%", "No Medal Awarded"},
               {114, 200, "57%", "Bronze Medal Awarded"},   {5, 2, "250%", "Platinum Medal Awarded"},
               {32767, 32767, "100%", "Gold Medal Awarded"}};
  for (const Case& c : cases) {
    SetUp();
    GameOver = true;
    // This style shows no score table.
    GameStyle = 1;
    BombsOnTarget = c.hits;
    BombsDropped = c.dropped;
    DrawResultsScreen();
    EXPECT_GE(DrawnAt(c.accuracy, 253, 180), 0) << c.accuracy;
    EXPECT_GE(DrawnAt(c.medal, 253, 235), 0) << c.medal;
    EXPECT_EQ(FirstDrawn("Marlo       "), -1) << "no table outside the arcade style";
  }
}

// A hundred additions of 0.01f in single precision fall just short of 1, so it takes one more
// frame, held at the limit, to land on 1 exactly. Code that waits for a full fade can then rely on
// that value.
TEST_F(ModernTest, FadeReachesExactlyOneOnTheHundredAndFirstFrameAndTheSoundPlaysOnce) {
  GameOver = true;
  GameStyle = 1;
  // The sound is counted as a difference, so starts from before this test do not matter.
  int sounds = SoundStartCount(14);
  for (int frame = 1; frame <= 100; frame++) DrawResultsScreen();
  EXPECT_LT(FadeAlpha, 1);
  DrawResultsScreen();
  EXPECT_EQ(FadeAlpha, 1.0f);
  EXPECT_EQ(FadeTextColour, PackColor(1, 1, 1, 1));
  EXPECT_EQ(SoundStartCount(14) - sounds, 1);
  EXPECT_TRUE(GameOverSoundPlayed);
}

TEST_F(ModernTest, SpaceReturnsToTheMenuOnlyAtFullFadeOutsideNameEntry) {
  struct Case {
    float fade;
    bool entering;
    bool back;
  } cases[] = {{0.99f, false, false}, {1, true, false}, {1, false, true}};
  for (const Case& c : cases) {
    SetUp();
    GameOver = true;
    FadeAlpha = c.fade;
    EnteringName = c.entering;
    // All the submenu flags are raised so that a return which clears them can be told from a press
    // that does nothing. The cursor is to keep its row either way.
    InOptionsMenu = InStyleMenu = InPackMenu = true;
    MenuCursor = 3;
    ModernSpaceKey();
    EXPECT_EQ(Screen == ScreenFrontEnd, c.back);
    EXPECT_EQ(InStyleMenu, !c.back);
    EXPECT_EQ(MenuCursor, 3);
  }
}

TEST_F(ModernTest, SpaceDropsBombsOnlyInFlightAndEscapeIsIgnoredWhilePaused) {
  struct Case {
    bool flying, paused;
    // One accepted press adds two to the count.
    int16_t dropped;
  } cases[] = {{true, false, 2}, {false, false, 0}, {true, true, 0}};
  for (const Case& c : cases) {
    SetUp();
    ChopperFlying = c.flying;
    Paused = c.paused;
    ChopperY = 200;
    BombCooldown = 5;
    ModernSpaceKey();
    EXPECT_EQ(BombsDropped, c.dropped);
  }
  // The paused press comes first, because the unpaused one ends the game and would leave nothing
  // to tell them apart.
  Paused = true;
  ModernEscapeKey();
  EXPECT_FALSE(GameOver);
  Paused = false;
  ModernEscapeKey();
  EXPECT_TRUE(GameOver);
}

TEST_F(ModernTest, PausingOnTheResultsDoesNotStopTheFade) {
  GameOver = true;
  Paused = true;
  RunModernGame();
  EXPECT_FLOAT_EQ(FadeAlpha, 0.01f);
}

// The first frame draws its prompt before the score is entered, so it still shows the Space line.
// EnteringName, set in that frame, changes the prompt in the next.
TEST_F(ModernTest, AQualifyingScoreAsksForTheNameFromTheNextFrameOn) {
  GameOver = true;
  Score = 800;
  DrawResultsScreen();
  EXPECT_GE(FirstDrawn("Press Space to Return to the Main Menu"), 0);
  EXPECT_TRUE(EnteringName);
  EXPECT_EQ(HighScores[1][0].Score, 800);
  // Without this the first frame's records would still be found by the searches below.
  Drawn.clear();
  // At full fade Space would return to the menu, so its refusal below can come only from the name
  // entry.
  FadeAlpha = 1;
  DrawResultsScreen();
  int prompt = FirstDrawn("A New High Score!! Enter Your Name!!");
  ASSERT_GE(prompt, 0);
  EXPECT_EQ(Drawn[prompt].X, 173);
  EXPECT_EQ(Drawn[prompt].Y, 290);
  ModernSpaceKey();
  EXPECT_EQ(Screen, ScreenModern) << "Space waits for the name";
}
