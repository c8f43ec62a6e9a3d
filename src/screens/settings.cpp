// The settings of a run: the file read at start-up, its values moved into
// the game, and what the player changed written back at a normal exit.
#include "screens/settings.h"

#include <cstdio>

#include "graphics/display.h"
#include "input/keytable.h"
#include "log/log.h"
#include "platform/file_limits.h"
#include "platform/system.h"
#include "screens/settings_file.h"
#include "sound/sound.h"

namespace {

std::string settingsPath;
std::string settingsText;  // the file as read, for writing back around
std::string keptText;      // the text last handed to the file
// Why the file could not be read: it may still hold the player's settings,
// so it is never written over.
std::string unreadableFile;
std::vector<std::string> settingsNotes;
// The settings the game keeps in variables of its own, and the window, as
// the run began (after the sound device may have switched the sound off):
// only what the player changed since replaces the file's.
SettingsRec started;

void Note(const std::string& text) { settingsNotes.push_back(text); }

void CopyGameSettings(const SettingsRec& from, SettingsRec& to) {
  for (const SettingRow& row : SettingRows())
    if (KeptByTheGame(row)) CopySetting(row, from, to);
}

// The settings the game keeps in variables of its own, as the file would
// read them back: one it could not hold (a difficulty out of its range)
// stands at its default.
SettingsRec GameOptions() {
  SettingsRec options, held;
  for (const SettingRow& row : SettingRows()) {
    if (!KeptByTheGame(row)) continue;
    SettingFromGame(row, held);
    ReadSettingValue(row, SettingValueText(row, held), options);
  }
  return options;
}

}  // namespace

std::string SettingsPath(const std::string& chosen, bool headless, const std::string& programFolder) {
  if (!chosen.empty()) return chosen;
  return headless ? "" : programFolder + "settings.cfg";
}

void LoadSettings(const std::string& path) {
  settingsPath = path;
  settingsText.clear();
  settingsNotes.clear();
  unreadableFile.clear();
  Settings = SettingsRec{};
  if (path.empty()) return;
  RemoveLeftoverTemporaries(path);
  std::string why;
  if (FileExists(path) && !ReadFileContents(path, settingsText, kMostSettingsBytes, &why)) {
    settingsText.clear();
    unreadableFile = why;
    Note("Settings file " + path + " could not be read (" + why + "); the defaults stand and the file is left as it is");
  } else {
    Settings = ParseSettings(settingsText, settingsNotes);
  }
  keptText = settingsText;
  CopyGameSettings(Settings, started);
  // A file of garbage must not flood the console and the log.
  constexpr size_t kMostNotes = 20;
  if (settingsNotes.size() > kMostNotes) {
    size_t more = settingsNotes.size() - kMostNotes;
    settingsNotes.resize(kMostNotes);
    Note("Settings: " + std::to_string(more) + " more lines ignored");
  }
  for (const std::string& note : settingsNotes) std::fprintf(stderr, "skyrattler: %s\n", note.c_str());
}

void ReportSettingsNotes() {
  for (const std::string& note : settingsNotes) WriteConsole(note, 1);
}

const std::vector<std::string>& SettingsNotes() { return settingsNotes; }

void ApplySettings() {
  for (const SettingRow& row : SettingRows())
    if (KeptByTheGame(row)) SettingIntoGame(row, Settings);
  // The mixer's volumes are no variables of the game's: they are handed over.
  SetSoundVolumes(Settings.EffectsVolume, Settings.VoiceVolume);
  ApplyKeyBindings();
}

void ApplyKeyBindings() {
  ClearKeyBindings();
  for (const KeyBindingRec& binding : Settings.Bindings) {
    if (binding.Pad) BindPadButton(binding.Physical, binding.Code);
    else BindKey(binding.Physical, binding.Code);
  }
}

void NoteStartingWindow() {
  started.Fullscreen = true;
  started.WindowWidth = started.WindowHeight = 0;
  GameWindowPlacement(started.Fullscreen, started.WindowWidth, started.WindowHeight);
}

void NoteStartingOptions() { CopyGameSettings(GameOptions(), started); }

namespace {

// The file's settings with what the player changed in this run laid over
// them: the game's own variables, and the window (Alt+Enter, resizing).
SettingsRec OptionsToKeep() {
  SettingsRec now = Settings, played = GameOptions();
  for (const SettingRow& row : SettingRows())
    if (KeptByTheGame(row) && !SameSetting(row, played, started)) CopySetting(row, played, now);
  bool fullscreen = started.Fullscreen;
  int32_t width = started.WindowWidth, height = started.WindowHeight;
  if (GameWindowPlacement(fullscreen, width, height)) {
    if (fullscreen != started.Fullscreen) now.Fullscreen = fullscreen;
    if (!fullscreen && (width != started.WindowWidth || height != started.WindowHeight)) {
      now.WindowWidth = width;
      now.WindowHeight = height;
    }
  }
  return now;
}

std::string SettingsFileText() { return FormatSettings(OptionsToKeep(), settingsText); }

}  // namespace

bool SaveSettings(std::string* failure) {
  if (settingsPath.empty()) return true;
  SettingsRec now = OptionsToKeep();
  // A save that failed is tried again only once something changes.
  keptText = FormatSettings(now, settingsText);
  std::string why;
  if (!unreadableFile.empty()) {
    // Nothing the player changed is lost: the unread file stays silently.
    if (FormatSettings(now, "") == FormatSettings(Settings, "")) return true;
    why = "the file could not be read at start-up (" + unreadableFile + "), so it is left as it was";
  } else if (ReplaceFileContents(settingsPath, keptText, &why)) {
    return true;
  }
  TryWriteConsole("Could not write " + settingsPath + " (" + why + "): the options changed in this run are lost", 1);
  if (failure) *failure = settingsPath + ": " + why;
  return false;
}

bool SaveSettingsIfChanged() { return settingsPath.empty() || SettingsFileText() == keptText || SaveSettings(); }
