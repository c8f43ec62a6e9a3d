// The player's settings kept between runs: a plain-text file, settings.cfg
// in the program folder, of "key = value" lines with '#' comments. Read at
// start-up (the command line wins for that run), written back at a normal
// exit through the platform's safe file replacement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "shell/options.h"

struct KeyBindingRec {
  uint8_t Physical;  // the key the player presses, by the game's scan code
  uint8_t Code;      // the game's key code it sets too
};

struct SettingsRec {
  bool SoundEnabled = true;
  bool VoiceEnabled = true;
  int16_t Difficulty = 1;
  bool Fullscreen = true;
  int32_t WindowWidth = 0;  // 0: the window's usual size
  int32_t WindowHeight = 0;
  bool IntegerScale = false;
  bool PauseOnFocusLoss = true;
  float ClassicRed = 0, ClassicGreen = 0, ClassicBlue = 0;
  bool SteadyMessages = false;
  // Replays of games outside the high-score tables: the newest this many stay.
  int32_t ReplaysKept = 20;
  std::vector<KeyBindingRec> Bindings;
};

// What this run read: the defaults when there was no file.
inline SettingsRec Settings;

// The settings file of this run: --settings FILE, else settings.cfg in the
// program folder; none (empty) for a headless run without --settings.
std::string SettingsPath(const std::string& chosen, bool headless, const std::string& programFolder);

// Reads settings from text over the defaults. Each line that cannot be used
// (an unknown key, a bad value, garbage) is skipped and described in notes.
SettingsRec ParseSettings(const std::string& text, std::vector<std::string>& notes);
// The text to write: the old text with every known key's first line given
// its new value, comments, bindings and lines not understood kept as they
// were, and keys the text lacked added at the end.
std::string FormatSettings(const SettingsRec& settings, const std::string& oldText);

// How the picture is shown this run: the command line, then the settings.
DisplayOptions DisplayOptionsFor(const LaunchOptions& options, const SettingsRec& settings);

// Start-up: reads the file (a missing one gives the defaults). The notes go
// to standard error at once and to the log once it is ready.
void LoadSettings(const std::string& path);
// Writes the messages about the file into the log (after the log is ready).
void ReportSettingsNotes();
// Puts the read options, classic colour and bindings into the game.
void ApplySettings();
// Once the display is up: the window as the run begins, so that at the end
// only what the player changed in the run replaces the file's values.
void NoteStartingWindow();
// A normal exit: the game's current options into the file, atomically;
// false (and a message on standard error) when it could not be written.
bool SaveSettings();
