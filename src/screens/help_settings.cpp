// The help screen's Display and Sound pages: each row shows a setting and
// changes it at once, on the screen or the speakers and in the file.
#include <algorithm>
#include <string>

#include "core/state.h"
#include "graphics/display.h"
#include "screens/helpscreen.h"
#include "screens/settings.h"
#include "sound/sound.h"

namespace {

constexpr int32_t kVolumeStep = 10;

std::string OnOff(const std::string& label, bool on) { return label + (on ? " - On" : " - Off"); }

// Passes the saved setting through GameWindowPlacement and returns what that call leaves in it;
// the row's text and its toggle both go by this answer. The width and height are not used here.
bool FullscreenNow() {
  bool fullscreen = Settings.Fullscreen;
  int32_t width = 0, height = 0;
  GameWindowPlacement(fullscreen, width, height);
  return fullscreen;
}

std::string WindowSizeText() {
  // A width of zero or less stands for no size chosen yet; the height is not tested.
  if (Settings.WindowWidth <= 0) return "Window size - the largest that fits";
  return "Window size - " + std::to_string(Settings.WindowWidth) + " x " + std::to_string(Settings.WindowHeight);
}

// Whole multiples of 640 x 480 that fit the desktop, in turn.
void StepWindowSize(int step) {
  if (step == 0) return;
  // At least 1, so that the wrap below cannot end at a window of no size.
  int32_t largest = std::max(1, LargestWindowScale());
  // The division drops any remainder, so a saved width of 1000 counts as scale 1; no chosen size
  // counts as 0.
  int32_t scale = std::clamp(Settings.WindowWidth / 640, 0, largest);
  // Wraps at both ends: with a largest scale of 3, Right from 3 gives 1 and Left from 1 gives 3.
  // From 0, Right gives 1 and Left gives the largest.
  scale = scale + step < 1 ? largest : scale + step > largest ? 1 : scale + step;
  Settings.WindowWidth = 640 * scale;
  Settings.WindowHeight = 480 * scale;
  SetGameWindowSize(Settings.WindowWidth, Settings.WindowHeight);
  SaveHelpChange();
}

void ToggleFullscreenRow(int step) {
  if (step == 0) return;
  // Flips the state the row shows rather than the saved flag, so a press still reverses what the
  // player reads when the two differ.
  Settings.Fullscreen = !FullscreenNow();
  SetGameFullscreen(Settings.Fullscreen);
  SaveHelpChange();
}

void ToggleIntegerScale(int step) {
  if (step == 0) return;
  Settings.IntegerScale = !Settings.IntegerScale;
  SetGameIntegerScale(Settings.IntegerScale);
  SaveHelpChange();
}

void ToggleSteadyMessages(int step) {
  if (step == 0) return;
  SteadyMessages = !SteadyMessages;
  SaveHelpChange();
}

std::string VolumeText(const std::string& label, int32_t percent) {
  return label + " volume - " + std::to_string(percent) + "%";
}

// The volume is a reference to one of the two Settings fields, so it must be written before
// SetSoundVolumes reads both. The clamp shortens the last step: 95 goes to 100, and 5 to 0.
void StepVolume(int32_t& volume, int step) {
  if (step == 0) return;
  volume = std::clamp(volume + step * kVolumeStep, 0, 100);
  SetSoundVolumes(Settings.EffectsVolume, Settings.VoiceVolume);
  SaveHelpChange();
}

// The same switches as the Options page.
void ToggleFlag(bool& flag, int step) {
  if (step == 0) return;
  flag = !flag;
  SaveHelpChange();
}

}  // namespace

// Built afresh on each call, so the texts show the current values. The number of rows depends on
// WindowChoicesApply.
std::vector<HelpRow> DisplayRows() {
  // A page sizes its picture itself; the browser's full screen is its own.
  if (!WindowChoicesApply())
    return {{"Full screen - Alt+Enter or F11", [](int) {}},
            {OnOff("Steady messages", SteadyMessages), ToggleSteadyMessages}};
  return {{OnOff("Full screen", FullscreenNow()), ToggleFullscreenRow},
          {WindowSizeText(), StepWindowSize},
          {OnOff("Whole-multiple scaling", Settings.IntegerScale), ToggleIntegerScale},
          {OnOff("Steady messages", SteadyMessages), ToggleSteadyMessages}};
}

std::vector<HelpRow> SoundRows() {
  return {{std::string("Sound - ") + (SoundEnabled ? "Enabled" : "Disabled"), [](int s) { ToggleFlag(SoundEnabled, s); }},
          {VolumeText("Effects", Settings.EffectsVolume), [](int s) { StepVolume(Settings.EffectsVolume, s); }},
          {std::string("Voice - ") + (VoiceEnabled ? "Enabled" : "Disabled"), [](int s) { ToggleFlag(VoiceEnabled, s); }},
          {VolumeText("Voice", Settings.VoiceVolume), [](int s) { StepVolume(Settings.VoiceVolume, s); }},
          {OnOff("Pause when the window loses the focus", Settings.PauseOnFocusLoss),
           [](int s) { ToggleFlag(Settings.PauseOnFocusLoss, s); }}};
}
