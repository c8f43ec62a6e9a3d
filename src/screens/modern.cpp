// One pass of the modern game: the three clocks, the per-frame routines in
// the order that makes later things draw over earlier ones, the end of a
// game, and the results screen that fades in over the frozen scene.
#include "screens/modern.h"

#include "core/conventions.h"
#include "core/loop.h"
#include "core/state.h"
#include "forces/crates.h"
#include "forces/popups.h"
#include "forces/soldiers.h"
#include "forces/spawn.h"
#include "forces/tanks.h"
#include "graphics/fonts.h"
#include "screens/frontend.h"
#include "screens/highscore.h"
#include "sound/sound.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/hud.h"
#include "world/level.h"
#include "world/medals.h"

namespace {

// Each clock restarts from the current tick, not from its last mark plus the period, so a slow
// pass gives one step and no burst of catching up: with AnimTick 130 ms past its mark the 50-ms
// work runs once, not twice.
void RunClocks() {
  if (ClockTick - LastClockTick > 1000) {
    BurnFuelClock();
    LastClockTick = ClockTick;
  }
  if (FlashTick - LastFlashTick > 250) {
    ResetTankTints();
    LastFlashTick = FlashTick;
  }
  // The 50-ms work ignores the pause: clouds drift and animations run on.
  if (AnimTick - LastAnimTick > 50) {
    StepCloudDrift();
    StepChopperRotor();
    // Spawning and the bomb cooldown wait for a chopper in the air, while the blast, tank and
    // soldier frames below keep stepping even behind the results screen.
    if (!GameOver && ChopperFlying) {
      RunSpawnSchedule();
      StepBombCooldown();
    }
    StepBlasts();
    StepTankFrames();
    StepSoldierFrames();
    LastAnimTick = AnimTick;
  }
}

void StepFade() {
  if (FadeAlpha < 1) {
    FadeAlpha = static_cast<float>(FadeAlpha + 0.01);
    if (FadeAlpha > 1) FadeAlpha = 1;
  } else {
    FadeAlpha = 1;
  }
}

void Text(const std::string& text, int16_t x, int16_t y) { DrawText(FontTerminal9, text, x, y, FadeTextColour); }

void DrawResultsBackdrop() {
  DrawGradientRect(0, 0, 640, 480, 104 / 255.0f, 198 / 255.0f, 253 / 255.0f, FadeAlpha, 38 / 255.0f, 172 / 255.0f,
                   253 / 255.0f);
  DrawSprite(0, 288, 400, 192, "bg2", 0, 0, true, FadeAlpha, 0, 0, 0, 0);
  DrawSprite(400, 288, 400, 192, "bg2", 0, 0, true, FadeAlpha, 0, 0, 0, 0);
  // The panel follows the fade up to 0.85 and stays there, so the backdrop still shows through it
  // at the end.
  DrawGradientRect(128, 5, 384, 416, 0, 0, 0.5f, FadeAlpha < 0.85f ? FadeAlpha : 0.85f);
}

void DrawHeadings() {
  // Ten missed soldiers win over an empty tank when both hold. A game ended with Escape may match
  // neither, and then no reason is shown.
  if (SoldiersMissed >= 10)
    Text("You Missed Ten Soldiers!", 235, 70);
  else if (Fuel <= 0)
    Text("You Are Out of Fuel!", 235, 70);
  DrawText(FontArialBlack32, "Game Over", 185, 20, FadeTextColour);
  if (!EnteringName)
    Text("Press Space to Return to the Main Menu", 166, 460);
  else
    Text("A New High Score!! Enter Your Name!!", 173, 290);
}

// The accuracy line reads like the gauges (whole numbers, rounded down); the
// medal keeps its own rule in MedalFor.
std::string AccuracyText() {
  // With no bomb dropped there is no ratio to take, so the zero count never reaches WholePercent.
  if (BombsDropped == 0) return "0%";
  return NumberText(WholePercent(BombsOnTarget, BombsDropped)) + "%";
}

void Icon(const char* texture, int32_t x, int32_t y, int32_t srcX) {
  DrawSprite(x, y, 32, 32, texture, srcX, 0, true, FadeAlpha, 0, 1, 1, 1);
}

void DrawTallies() {
  Icon("soldier", 218, 118, 0);
  Text(" x " + NumberText(SoldiersKilled), 253, 133);
  Icon("tank", 343, 118, 19);
  Text(" x " + NumberText(TanksKilled), 378, 133);
  Icon("bomb", 218, 170, 0);
  Text(AccuracyText(), 253, 180);
  Icon("crate", 343, 170, 0);
  Text(" x " + NumberText(CratesCaught), 378, 180);
}

void DrawMedal() {
  static const char* const kMedalLines[5] = {"No Medal Awarded", "Bronze Medal Awarded", "Silver Medal Awarded",
                                             "Gold Medal Awarded", "Platinum Medal Awarded"};
  // The level indexes kMedalLines directly, so MedalFor has to stay within 0 to 4; a new medal
  // needs its line in the table too.
  int16_t level = MedalFor(BombsOnTarget, BombsDropped);
  DrawMedalStar(level, 222, 228, FadeAlpha);
  Text(kMedalLines[level], 253, 235);
}

}  // namespace

void RunModernGame() {
  RunClocks();
  if (!GameOver) {
    UpdateCamera();
    UpdateChopper();
  }
  DrawBackground();
  // Skipping these calls is what freezes the scene after the end: movement and drawing share the
  // same routines.
  if (!GameOver) {
    DrawChopper();
    UpdateSoldiers();
    UpdateTanks();
    UpdateCrates();
    UpdateBombs();
    DrawPopups();
  }
  DrawBlasts();
  MarkSoldiersOnMap();
  MarkTanksOnMap();
  MarkCratesOnMap();
  DrawHud();
  if (GameOver) DrawResultsScreen();
  // Tested last, so the pass with the tenth miss is still drawn as play and the results first
  // appear on the next one.
  if (SoldiersMissed >= 10) GameOver = true;
}

void DrawResultsScreen() {
  // The flag lets the sound start on the first results pass only; without it the sound would
  // restart every frame.
  if (!GameOverSoundPlayed) {
    StopSound(SoundGameOver);
    PlaySound(SoundGameOver);
    GameOverSoundPlayed = true;
  }
  StepFade();
  DrawResultsBackdrop();
  // Text and the score table take this colour, so it is packed after StepFade and before the first
  // heading.
  FadeTextColour = PackColor(1, 1, 1, FadeAlpha);
  DrawHeadings();
  DrawTallies();
  DrawMedal();
  if (GameStyle == 0) {
    EnterHighScoreName();
    DrawScoreTable(FadeTextColour);
  }
}

void ModernEscapeKey() {
  if (!Paused) GameOver = true;
}

void ModernSpaceKey() {
  if (!GameOver) {
    if (ChopperFlying && !Paused) DropBomb();
    return;
  }
  // Space leaves only once the fade is complete and no name is being typed, where a space may
  // belong to the name.
  if (EnteringName || FadeAlpha != 1) return;
  Screen = ScreenFrontEnd;
  InPackMenu = false;
  InOptionsMenu = false;
  InStyleMenu = false;
}
