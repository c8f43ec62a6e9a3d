// The player's settings kept between runs: a plain-text file, settings.cfg
// in the program folder, of "key = value" lines with '#' comments. Read at
// start-up (the command line wins for that run), written back at a normal
// exit through the platform's safe file replacement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/display.h"

struct KeyBindingRec {
  uint8_t Physical;  // the key the player presses, by the game's scan code
  uint8_t Code;      // the game's key code it sets too
  bool Pad = false;  // Physical is a controller button (input/padbuttons.h)
};

// Every setting of the file, as the game reads them. Each one's key, form,
// range and default are its row of the table in settings_file.cpp; a
// record made anew holds every default and no bindings.
struct SettingsRec {
  SettingsRec();
  bool SoundEnabled;
  bool VoiceEnabled;
  int16_t Difficulty;
  bool Fullscreen;
  int32_t WindowWidth;  // 0: the window's usual size
  int32_t WindowHeight;
  bool IntegerScale;
  bool PauseOnFocusLoss;
  float ClassicRed, ClassicGreen, ClassicBlue;
  bool SteadyMessages;
  // Replays of games outside the high-score tables: the newest this many stay.
  int32_t ReplaysKept;
  // Where finished games are sent to be checked and listed; empty: nowhere.
  std::string ScoresServer;
  std::vector<KeyBindingRec> Bindings;
  int32_t EffectsVolume;  // percent
  int32_t VoiceVolume;
};

// What this run read: the defaults when there was no file.
inline SettingsRec Settings;

// The settings file of this run: --settings FILE, else settings.cfg in the
// program folder; none (empty) for a headless run without --settings.
std::string SettingsPath(const std::string& chosen, bool headless, const std::string& programFolder);

// Reads settings from text over the defaults. Each line that cannot be used
// (an unknown key, a bad value, garbage) is skipped and described in notes.
SettingsRec ParseSettings(const std::string& text, std::vector<std::string>& notes);
// The text to write: the old text with every line of a known key given its
// new value, comments, bindings and lines not understood kept as they
// were, and keys the text lacked added at the end.
std::string FormatSettings(const SettingsRec& settings, const std::string& oldText);


// Start-up: reads the file (a missing one gives the defaults). The notes go
// to standard error at once and to the log once it is ready.
void LoadSettings(const std::string& path);
// Writes the messages about the file into the log (after the log is ready).
void ReportSettingsNotes();
// The lines of this run's file that could not be used, as the notes say them.
const std::vector<std::string>& SettingsNotes();
// The text of a binding's line: "bind W = UP", "bind PAD_X = SPACE".
std::string BindingLine(const KeyBindingRec& binding);
// The settings' bindings into the key table (after a change to them).
void ApplyKeyBindings();
// Puts the settings the game keeps in variables of its own, the volumes
// and the bindings into the game.
void ApplySettings();
// Once the display is up: the window as the run begins, so that at the end
// only what the player changed in the run replaces the file's values.
void NoteStartingWindow();
// Once the devices are up: the options as the run begins, so that at the end
// only what the player changed in the run replaces the file's values (a
// machine without sound switches the sound off, but not in the file).
void NoteStartingOptions();
// A normal exit: the options the player changed into the file, atomically.
// False, with the reason in failure and the log, when it could not be
// written, or when the file could not be read at start-up and the player
// changed an option (such a file is never written over).
bool SaveSettings(std::string* failure = nullptr);
// The same, only when the options differ from what was last saved.
bool SaveSettingsIfChanged();
