// The classic mode's flow: its title, the game around the classic objects,
// the frame in the player's background colour, the status line and the keys.
#include "screens/classicflow.h"

#include "classic/classic.h"
#include "core/conventions.h"
#include "core/loop.h"
#include "core/state.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "screens/newgame.h"

namespace {

// Runs one pass of the classic mode and answers its keys. RunClassicMode shows the title or the
// game according to ClassicScreen, then lays the coloured border and the status line over it, so
// whatever was drawn under the border is covered. The key functions draw nothing themselves: they
// change shared state such as the background components, and a later pass shows the result.
// ClassicOver is the hinge of a game: the score, the misses or Esc set it, which stops play and
// opens the way to another game or back to the title.
constexpr int32_t kWinningScore = 100000;
constexpr int16_t kLosingMisses = 10;

struct BackgroundPreset {
  float Red, Green, Blue;
  const char* Message;
};

// Indexed by the number key: 0 brings back the black of the plain game.
constexpr BackgroundPreset kPresets[10] = {
    {0, 0, 0, "Default Background Color Selected"},
    {0.5f, 0, 0, "Background Color #1 Selected"},
    {0, 0, 0.5f, "Background Color #2 Selected"},
    {0, 0.5f, 0, "Background Color #3 Selected"},
    {0.5f, 0.5f, 0, "Background Color #4 Selected"},
    {0, 0.5f, 0.5f, "Background Color #5 Selected"},
    {0.5f, 0, 0.5f, "Background Color #6 Selected"},
    {0.5f, 0.5f, 0.5f, "Background Color #7 Selected"},
    {0.3f, 0.3f, 0.9f, "Background Color #8 Selected"},
    {0.15f, 0.79f, 0.23f, "Background Color #9 Selected"},
};

bool ClassicWon() { return ClassicScore >= kWinningScore; }

void RunClassicGame() {
  // Both tick checks stand outside the pause test, so a pause does not by itself hold back the
  // animation or the ageing of bombs.
  if (AnimTick - LastAnimTick > 50) {
    AnimateClassic();
    LastAnimTick = AnimTick;
  }
  if (FlashTick - LastFlashTick > 250) {
    AgeClassicBombs();
    LastFlashTick = FlashTick;
  }
  if (!ClassicOver) {
    if (!Paused) {
      MoveClassicChopper();
      CheckClassicSpawn();
    }
    DrawClassicBackground();
    // The chopper is neither moved nor drawn during a pause; the background and the HUD still are.
    if (!Paused) {
      UpdateClassicBombs();
      UpdateClassicSoldiers();
      DrawClassicChopper();
    }
    DrawClassicHud();
    if (ClassicMissed >= kLosingMisses || ClassicWon()) ClassicOver = true;
  }
  // A second test instead of an else, so the pass that ends the game already covers its picture
  // with the end screen.
  if (ClassicOver) {
    DrawClassicBackground();
    // After a win the chopper stays on show, sinking while the texts read.
    if (ClassicWon()) {
      MoveClassicChopper();
      DrawClassicChopper();
    }
    DrawClassicEnd();
  }
}

PackedColor TitleColorFor(int16_t phase) {
  if (phase == 1) return PackColor(1, 1, 0, 1);
  if (phase == 2) return PackColor(1, 0.5f, 0, 1);
  return PackColor(1, 0, 0, 1);
}

void RunClassicTitle() {
  if (AnimTick - LastAnimTick > 50) {
    // Once more than 50 ticks have passed, the phase moves on by one: 0 red, 1 yellow, 2 orange,
    // then red again.
    LoopIndex += 1;
    if (LoopIndex > 2) LoopIndex = 0;
    ColorTitle = TitleColorFor(LoopIndex);
    LastAnimTick = AnimTick;
  }
  DrawText(FontTerminal32, "SKYRATTLER", 156, 119, ColorTitle);
  DrawText(FontTerminal9, "Press F2 to Play", 244, 305, ColorYellow);
  DrawText(FontTerminal9, "(C) 1998 Tinroof Hangar", 221, 375, ColorYellow);
}

// Fades by calls, not by time: DrawClassicFrame calls it once a pass, so a message takes about 20
// passes to rise from nothing to full and about 100 to sink again. The text is dropped only when
// the alpha reaches zero.
void FadeMessage() {
  if (MessageRising) {
    MessageAlpha += 0.05f;
    if (MessageAlpha >= 1) {
      MessageAlpha = 1;
      MessageRising = false;
    }
  } else {
    MessageAlpha -= 0.01f;
    if (MessageAlpha <= 0) {
      MessageAlpha = 0;
      MessageText = "";
    }
  }
}

void DrawBackgroundBand(int32_t x, int32_t y, int32_t width, int32_t height) {
  DrawGradientRect(x, y, width, height, ClassicBackRed, ClassicBackGreen, ClassicBackBlue, 1);
}

// A component steps up by a quarter and wraps from full back to nothing.
void StepComponent(float& component, const std::string& label) {
  component += 0.25f;
  // Exactly 1 is kept, since only values above it wrap: 0.5 goes to 0.75, 1 and then 0. A preset's
  // 0.3 goes to 0.55 and 0.8, then 1.05 wraps to 0, and from there the steps fall on whole
  // quarters.
  if (component > 1) component = 0;
  float percent = component * 100.0f;
  PostMessage(label + " Level is " + NumberText(static_cast<int64_t>(IntFloor(percent))) + "%");
}

}  // namespace

void RunClassicMode() {
  if (ClassicScreen == ClassicGameScreen)
    RunClassicGame();
  else if (ClassicScreen == ClassicTitleScreen)
    RunClassicTitle();
  DrawClassicFrame();
}

void DrawClassicFrame() {
  FadeMessage();
  DrawBackgroundBand(0, 0, 112, 480);
  DrawBackgroundBand(0, 0, 640, 31);
  DrawBackgroundBand(528, 0, 116, 480);
  DrawBackgroundBand(0, 445, 640, 39);
  // Two black strips, each 4 wide, edge the playing field just inside the side bands, at x 112 and
  // x 524.
  DrawGradientRect(112, 31, 4, 413, 0, 0, 0, 1);
  DrawGradientRect(524, 31, 4, 413, 0, 0, 0, 1);
  DrawText(FontArialBlack8, MessageText, 5, 5, PackColor(1, 1, 1, MessageAlpha));
}

void ClassicPresetKey(int preset, bool pressed) {
  if (preset < 0 || preset > 9) return;
  const BackgroundPreset& chosen = kPresets[preset];
  ClassicBackRed = chosen.Red;
  ClassicBackGreen = chosen.Green;
  ClassicBackBlue = chosen.Blue;
  // The colour is set on every call with a valid preset; only the message depends on pressed.
  if (pressed) PostMessage(chosen.Message);
}

void ClassicStepRed() { StepComponent(ClassicBackRed, "Red"); }
void ClassicStepBlue() { StepComponent(ClassicBackBlue, "Blue"); }
void ClassicStepGreen() { StepComponent(ClassicBackGreen, "Green"); }

// Leaves the mode from the title, but in a game it only ends play and stays on the game screen.
// During a pause it does nothing.
void ClassicEscapeKey() {
  if (ClassicScreen == ClassicTitleScreen)
    Screen = ScreenFrontEnd;
  else if (ClassicScreen == ClassicGameScreen && !Paused)
    ClassicOver = true;
}

void ClassicFaceLeft() {
  if (!Paused) ClassicChopperFacing = ClassicFacingLeft;
}

void ClassicFaceRight() {
  if (!Paused) ClassicChopperFacing = ClassicFacingRight;
}

void ClassicPlayAgain() {
  if (ClassicScreen != ClassicGameScreen || !ClassicOver) return;
  ++GamesBegun;
  ResetClassic();
}

void ClassicToggleSound() {
  SoundEnabled = !SoundEnabled;
  PostMessage(SoundEnabled ? "Sound Enabled" : "Sound Disabled");
}

void ClassicScoreCheat() {
  if (!CheatsUnlocked) return;
  // This is 50 short of kWinningScore, so the win still has to be earned in play.
  ClassicScore = 99950;
  PostMessage("K Key Cheat: Score Set to 99,950");
}

void ClassicBackToTitle() {
  if (ClassicScreen == ClassicGameScreen && ClassicOver) ClassicScreen = ClassicTitleScreen;
}

void ClassicStartGame() {
  if (ClassicScreen != ClassicTitleScreen) return;
  NewGame();
  ClassicScreen = ClassicGameScreen;
}

void ClassicSpaceKey() {
  if (ClassicScreen == ClassicGameScreen) DropClassicBomb();
}
