// The settings file: parsing and formatting of its lines, and the moves of
// its values into the game at start-up and back out at a normal exit.
#include "screens/settings.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "classic/classic.h"
#include "core/state.h"
#include "graphics/display.h"
#include "input/keyscript.h"
#include "input/keytable.h"
#include "input/padbuttons.h"
#include "log/log.h"
#include "platform/file_limits.h"
#include "platform/numbers.h"
#include "platform/submit.h"
#include "platform/system.h"
#include "sound/sound.h"

namespace {

std::string settingsPath;
std::string settingsText;  // the file as read, for writing back around
std::string keptText;      // the text last handed to the file
// Why the file could not be read: it may still hold the player's settings,
// so it is never written over.
std::string unreadableFile;
std::vector<std::string> settingsNotes;
// The options as the run began (after the sound device may have switched
// the sound off): only what the player changed since replaces the file's.
SettingsRec startedOptions;
// The window as this run began, so that only what the player changed
// during the run (Alt+Enter, resizing) replaces what the file said.
bool startedFullscreen = true;
int32_t startedWidth = 0, startedHeight = 0;

constexpr const char* kHeader =
    "# Skyrattler DX settings: one 'key = value' a line, '#' starts a comment.\n"
    "# Extra keys: 'bind W = UP' makes W climb too (names as in the README).\n";

std::string Trim(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool ParseWhole(const std::string& text, int32_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseFlag(const std::string& text, bool& value) {
  std::string word = Lower(text);
  if (word == "1" || word == "yes" || word == "on" || word == "true") return value = true, true;
  if (word == "0" || word == "no" || word == "off" || word == "false") return value = false, true;
  return false;
}

// "auto" is the window's usual size: the largest whole multiple of the
// picture that fits the desktop.
bool ParseSize(const std::string& text, int32_t& width, int32_t& height) {
  if (Lower(text) == "auto") {
    width = height = 0;
    return true;
  }
  size_t x = Lower(text).find('x');
  if (x == std::string::npos) return false;
  int32_t w = 0, h = 0;
  if (!ParseWhole(Trim(text.substr(0, x)), w) || !ParseWhole(Trim(text.substr(x + 1)), h)) return false;
  if (w < 160 || h < 120 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

bool ParseColour(const std::string& text, float& red, float& green, float& blue) {
  std::istringstream words(text);
  std::string parts[3], extra;
  if (!(words >> parts[0] >> parts[1] >> parts[2]) || (words >> extra)) return false;
  float values[3];
  for (int i = 0; i < 3; ++i) {
    if (!ReadNumberText(parts[i].data(), parts[i].data() + parts[i].size(), values[i]) ||
        !(values[i] >= 0.0f && values[i] <= 1.0f))
      return false;
  }
  red = values[0];
  green = values[1];
  blue = values[2];
  return true;
}

// "bind KEY = KEY": the key (or controller button) pressed, then the game's
// key it sets.
bool ParseBinding(const std::string& key, const std::string& value, KeyBindingRec& binding) {
  std::string name = Trim(key.substr(4));
  int button = PadButtonByName(name);
  if (button >= 0) {
    binding.Physical = static_cast<uint8_t>(button);
    binding.Pad = true;
    return ParseKeyCode(value, binding.Code);
  }
  return !name.empty() && ParseKeyCode(name, binding.Physical) && ParseKeyCode(value, binding.Code) && binding.Physical != binding.Code;
}

std::string Flag(bool value) { return value ? "1" : "0"; }

// The game's options as they stand, in the settings' form.
SettingsRec CurrentOptions() {
  SettingsRec s;
  s.SoundEnabled = SoundEnabled;
  s.VoiceEnabled = VoiceEnabled;
  s.Difficulty = Difficulty >= 1 && Difficulty <= 3 ? Difficulty : 1;
  s.ClassicRed = ClassicBackRed;
  s.ClassicGreen = ClassicBackGreen;
  s.ClassicBlue = ClassicBackBlue;
  return s;
}

// The shortest text that reads back as the same float, with a point
// whatever the locale.
std::string Number(float value) {
  std::string text = ShortestNumberText(value);
  return text.empty() ? "0" : text;
}

// The known keys in the order a new file lists them, with their values.
std::vector<std::pair<std::string, std::string>> KnownValues(const SettingsRec& s) {
  std::string size = s.WindowWidth > 0 ? std::to_string(s.WindowWidth) + "x" + std::to_string(s.WindowHeight) : "auto";
  return {{"sound", Flag(s.SoundEnabled)},
          {"voice", Flag(s.VoiceEnabled)},
          {"difficulty", std::to_string(s.Difficulty)},
          {"fullscreen", Flag(s.Fullscreen)},
          {"window_size", size},
          {"integer_scale", Flag(s.IntegerScale)},
          {"pause_on_focus_loss", Flag(s.PauseOnFocusLoss)},
          {"classic_background", Number(s.ClassicRed) + " " + Number(s.ClassicGreen) + " " + Number(s.ClassicBlue)},
          {"steady_messages", Flag(s.SteadyMessages)},
          {"replays_kept", std::to_string(s.ReplaysKept)},
          {"scores_server", s.ScoresServer},
          {"effects_volume", std::to_string(s.EffectsVolume)},
          {"voice_volume", std::to_string(s.VoiceVolume)}};
}

bool SameBinding(const KeyBindingRec& a, const KeyBindingRec& b) {
  return a.Physical == b.Physical && a.Code == b.Code && a.Pad == b.Pad;
}

// A binding line of the old text stays where it was while the binding does;
// one the player removed goes. Lines that are no binding the game can read
// are kept as they were.
bool KeepBindingLine(const std::string& key, const std::string& value, const std::vector<KeyBindingRec>& bindings,
                     std::vector<bool>& written) {
  KeyBindingRec binding{};
  if (!ParseBinding(key, value, binding)) return true;
  for (size_t i = 0; i < bindings.size(); ++i)
    if (!written[i] && SameBinding(bindings[i], binding)) return written[i] = true;
  return false;
}

bool IsBindingKey(const std::string& key) {
  return key.size() > 4 && key.rfind("bind", 0) == 0 && std::isspace(static_cast<unsigned char>(key[4]));
}

bool ParseVolume(const std::string& text, int32_t& volume) {
  int32_t whole = 0;
  if (!ParseWhole(text, whole) || whole < 0 || whole > 100) return false;
  volume = whole;
  return true;
}

// A line's key, lower-cased, or "" for a blank line, a comment or garbage.
std::string LineKey(const std::string& line, std::string* value) {
  std::string content = line.substr(0, line.find('#'));
  size_t equals = content.find('=');
  if (equals == std::string::npos) return "";
  if (value) *value = Trim(content.substr(equals + 1));
  return Lower(Trim(content.substr(0, equals)));
}

void Note(const std::string& text) { settingsNotes.push_back(text); }

// A line as a note shows it: its start, and how much more there was.
std::string Quoted(const std::string& content) {
  constexpr size_t kMostQuoted = 40;
  if (content.size() <= kMostQuoted) return "'" + content + "'";
  return "'" + content.substr(0, kMostQuoted) + "...' (" + std::to_string(content.size() - kMostQuoted) +
         " more characters)";
}

}  // namespace

std::string SettingsPath(const std::string& chosen, bool headless, const std::string& programFolder) {
  if (!chosen.empty()) return chosen;
  return headless ? "" : programFolder + "settings.cfg";
}

SettingsRec ParseSettings(const std::string& text, std::vector<std::string>& notes) {
  SettingsRec s;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::string content = Trim(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    std::string value, key = LineKey(line, &value);
    // An empty scores_server is the default: nothing is sent.
    bool ok = !key.empty() && (!value.empty() || key == "scores_server");
    int32_t whole = 0;
    KeyBindingRec binding{};
    if (!ok) {
    } else if (key == "sound") {
      ok = ParseFlag(value, s.SoundEnabled);
    } else if (key == "voice") {
      ok = ParseFlag(value, s.VoiceEnabled);
    } else if (key == "difficulty") {
      ok = ParseWhole(value, whole) && whole >= 1 && whole <= 3;
      if (ok) s.Difficulty = static_cast<int16_t>(whole);
    } else if (key == "fullscreen") {
      ok = ParseFlag(value, s.Fullscreen);
    } else if (key == "window_size") {
      ok = ParseSize(value, s.WindowWidth, s.WindowHeight);
    } else if (key == "integer_scale") {
      ok = ParseFlag(value, s.IntegerScale);
    } else if (key == "pause_on_focus_loss") {
      ok = ParseFlag(value, s.PauseOnFocusLoss);
    } else if (key == "classic_background") {
      ok = ParseColour(value, s.ClassicRed, s.ClassicGreen, s.ClassicBlue);
    } else if (key == "steady_messages") {
      ok = ParseFlag(value, s.SteadyMessages);
    } else if (key == "replays_kept") {
      ok = ParseWhole(value, whole) && whole >= 0 && whole <= 10000;
      if (ok) s.ReplaysKept = whole;
    } else if (key == "scores_server") {
      ok = value.empty() || !SubmissionUrl(value).empty();
      if (ok) s.ScoresServer = value;
    } else if (key == "effects_volume") {
      ok = ParseVolume(value, s.EffectsVolume);
    } else if (key == "voice_volume") {
      ok = ParseVolume(value, s.VoiceVolume);
    } else if (IsBindingKey(key)) {
      ok = ParseBinding(key, value, binding);
      if (ok && s.Bindings.size() == size_t(kMostKeyBindings)) {
        notes.push_back("Settings line " + std::to_string(number) + " ignored: no more than " +
                        std::to_string(kMostKeyBindings) + " key bindings are kept");
        continue;
      }
      if (ok) s.Bindings.push_back(binding);
    } else {
      notes.push_back("Settings line " + std::to_string(number) + " ignored: unknown setting " + Quoted(content));
      continue;
    }
    if (!ok) notes.push_back("Settings line " + std::to_string(number) + " ignored: bad value in " + Quoted(content));
  }
  return s;
}

std::string FormatSettings(const SettingsRec& settings, const std::string& oldText) {
  auto known = KnownValues(settings);
  std::vector<bool> written(known.size(), false), bindingWritten(settings.Bindings.size(), false);
  std::string out = oldText.empty() ? kHeader : "";
  std::istringstream lines(oldText);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string value, key = LineKey(line, &value);
    if (IsBindingKey(key) && !KeepBindingLine(key, value, settings.Bindings, bindingWritten)) continue;
    for (size_t i = 0; i < known.size(); ++i)
      if (key == known[i].first) {
        size_t hash = line.find('#');
        std::string comment = hash == std::string::npos ? "" : "  " + line.substr(hash);
        line = known[i].first + " = " + known[i].second + comment;
        written[i] = true;
      }
    out += line + "\n";
  }
  for (size_t i = 0; i < known.size(); ++i)
    if (!written[i]) out += known[i].first + " = " + known[i].second + "\n";
  for (size_t i = 0; i < settings.Bindings.size(); ++i)
    if (!bindingWritten[i]) out += BindingLine(settings.Bindings[i]) + "\n";
  return out;
}

std::string BindingLine(const KeyBindingRec& binding) {
  std::string pressed = binding.Pad ? PadButtonName(binding.Physical) : KeyCodeName(binding.Physical);
  return "bind " + pressed + " = " + KeyCodeName(binding.Code);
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
  startedOptions = Settings;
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
  SoundEnabled = Settings.SoundEnabled;
  VoiceEnabled = Settings.VoiceEnabled;
  Difficulty = Settings.Difficulty;
  ClassicBackRed = Settings.ClassicRed;
  ClassicBackGreen = Settings.ClassicGreen;
  ClassicBackBlue = Settings.ClassicBlue;
  SteadyMessages = Settings.SteadyMessages;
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
  startedFullscreen = true;
  startedWidth = startedHeight = 0;
  GameWindowPlacement(startedFullscreen, startedWidth, startedHeight);
}

void NoteStartingOptions() { startedOptions = CurrentOptions(); }

namespace {

// The file's options with what the player changed in this run laid over them.
SettingsRec OptionsToKeep() {
  SettingsRec now = Settings, played = CurrentOptions();
  if (played.SoundEnabled != startedOptions.SoundEnabled) now.SoundEnabled = played.SoundEnabled;
  if (played.VoiceEnabled != startedOptions.VoiceEnabled) now.VoiceEnabled = played.VoiceEnabled;
  if (played.Difficulty != startedOptions.Difficulty) now.Difficulty = played.Difficulty;
  if (played.ClassicRed != startedOptions.ClassicRed || played.ClassicGreen != startedOptions.ClassicGreen ||
      played.ClassicBlue != startedOptions.ClassicBlue) {
    now.ClassicRed = played.ClassicRed;
    now.ClassicGreen = played.ClassicGreen;
    now.ClassicBlue = played.ClassicBlue;
  }
  bool fullscreen = startedFullscreen;
  int32_t width = startedWidth, height = startedHeight;
  if (GameWindowPlacement(fullscreen, width, height)) {
    if (fullscreen != startedFullscreen) now.Fullscreen = fullscreen;
    if (!fullscreen && (width != startedWidth || height != startedHeight)) {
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
