// The text of the settings file: the table of its settings, the forms their
// values are written in, the "bind" lines, and the reading and writing of
// the whole file around the player's own lines.
#include "screens/settings_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <sstream>

#include "classic/classic.h"
#include "core/state.h"
#include "input/keyscript.h"
#include "input/keytable.h"
#include "input/padbuttons.h"
#include "platform/numbers.h"
#include "platform/submit.h"

namespace {

// Every setting of the file, in the order a new file lists them.
constexpr SettingRow kSettings[] = {
    {"sound", SettingForm::Flag, "1", {Part<&SettingsRec::SoundEnabled>(&SoundEnabled)}},
    {"voice", SettingForm::Flag, "1", {Part<&SettingsRec::VoiceEnabled>(&VoiceEnabled)}},
    {"difficulty", SettingForm::Whole, "1", {Part<&SettingsRec::Difficulty>(&Difficulty, 1, 3)}},
    {"fullscreen", SettingForm::Flag, "1", {Part<&SettingsRec::Fullscreen>()}},
    // auto: the largest whole multiple of the picture that fits the desktop.
    {"window_size", SettingForm::Size, "auto",
     {Part<&SettingsRec::WindowWidth>(nullptr, 160, 16384), Part<&SettingsRec::WindowHeight>(nullptr, 120, 16384)}},
    {"integer_scale", SettingForm::Flag, "0", {Part<&SettingsRec::IntegerScale>()}},
    {"pause_on_focus_loss", SettingForm::Flag, "1", {Part<&SettingsRec::PauseOnFocusLoss>()}},
    {"classic_background", SettingForm::Colour, "0 0 0",
     {Part<&SettingsRec::ClassicRed>(&ClassicBackRed, 0, 1), Part<&SettingsRec::ClassicGreen>(&ClassicBackGreen, 0, 1),
      Part<&SettingsRec::ClassicBlue>(&ClassicBackBlue, 0, 1)}},
    {"steady_messages", SettingForm::Flag, "0", {Part<&SettingsRec::SteadyMessages>(&SteadyMessages)}},
    {"replays_kept", SettingForm::Whole, "20", {Part<&SettingsRec::ReplaysKept>(nullptr, 0, 10000)}},
    {"scores_server", SettingForm::Address, "", {Part<&SettingsRec::ScoresServer>()}},
    {"effects_volume", SettingForm::Whole, "100", {Part<&SettingsRec::EffectsVolume>(nullptr, 0, 100)}},
    {"voice_volume", SettingForm::Whole, "100", {Part<&SettingsRec::VoiceVolume>(nullptr, 0, 100)}},
};

// A form reads and writes its values by their C++ type: each row must give
// it as many as it takes, of the kind it takes.
constexpr bool PartsFitTheForm(const SettingRow& row) {
  // The first count parts must have an accessor and one of the two kinds, and the remaining parts
  // must have none. For Size that means two Int32 parts and an empty third; otherKind matters only
  // to Whole, which takes either integer width.
  auto parts = [&row](int count, DumpType kind, DumpType otherKind) {
    for (int i = 0; i < 3; ++i) {
      bool given = row.Parts[i].In != nullptr;
      DumpType type = row.Parts[i].Type;
      if (given != (i < count) || (given && type != kind && type != otherKind)) return false;
    }
    return true;
  };
  switch (row.Form) {
    case SettingForm::Flag: return parts(1, DumpType::Bool, DumpType::Bool);
    case SettingForm::Whole: return parts(1, DumpType::Int16, DumpType::Int32);
    case SettingForm::Size: return parts(2, DumpType::Int32, DumpType::Int32);
    case SettingForm::Colour: return parts(3, DumpType::Float, DumpType::Float);
    case SettingForm::Address: return parts(1, DumpType::Text, DumpType::Text);
  }
  return false;
}
// A row whose parts do not suit its form stops the build. The unchecked casts in ValueIn rely on
// this, so a new form needs its case above as well.
static_assert(std::all_of(std::begin(kSettings), std::end(kSettings), PartsFitTheForm));

// FormatSettings writes this only when there is no old text, so a player who deletes these lines
// from a file does not get them back.
constexpr const char* kHeader =
    "# Skyrattler DX settings: one 'key = value' a line, '#' starts a comment.\n"
    "# Extra keys: 'bind W = UP' makes W climb too (names as in the README).\n";

// Counting stops at the first part without an accessor, so a row fills its parts from the front. A
// Flag row yields one part, a Colour row three.
std::span<const SettingPart> PartsOf(const SettingRow& row) {
  size_t count = 0;
  while (count < std::size(row.Parts) && row.Parts[count].In) ++count;
  return {row.Parts, count};
}

void* At(const SettingPart& part, SettingsRec& settings) { return part.In(&settings); }
// The accessor takes a mutable record, so const is cast away for the call and put back on the
// result.
const void* At(const SettingPart& part, const SettingsRec& settings) {
  return part.In(const_cast<SettingsRec*>(&settings));
}

// The cast is unchecked: T has to be the type named by part.Type.
template <typename T>
T& ValueIn(const SettingPart& part, SettingsRec& settings) {
  return *static_cast<T*>(At(part, settings));
}
template <typename T>
const T& ValueIn(const SettingPart& part, const SettingsRec& settings) {
  return *static_cast<const T*>(At(part, settings));
}

// Calls what.template operator()<T>() with the C++ type of a part's values.
template <typename What>
void WithTypeOf(const SettingPart& part, What what) {
  // Turns the type tag known at run time into a template argument. For the last two kinds the
  // callable is not run at all, so a copy would do nothing and a comparison would report equal;
  // PartsFitTheForm keeps both kinds out of the table.
  switch (part.Type) {
    case DumpType::Bool: return what.template operator()<bool>();
    case DumpType::Int16: return what.template operator()<int16_t>();
    case DumpType::Int32: return what.template operator()<int32_t>();
    case DumpType::Float: return what.template operator()<float>();
    case DumpType::Text: return what.template operator()<std::string>();
    case DumpType::Double:
    case DumpType::Records: return;  // no setting is one
  }
}

// Either side may be a record's field or a game variable. Both must be live objects of the part's
// type, since text is copied by string assignment and not byte by byte.
void CopyValue(const SettingPart& part, const void* from, void* to) {
  WithTypeOf(part, [&]<typename T>() { *static_cast<T*>(to) = *static_cast<const T*>(from); });
}

std::string Trim(const std::string& text) {
  // The carriage return counts as blank because getline leaves it at the end of each line of a
  // file with Windows line ends.
  size_t start = text.find_first_not_of(" \t\r");
  if (start == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

std::string Lower(std::string text) {
  // The step through unsigned char is needed because tolower is undefined for negative values,
  // which bytes above 127 can be in a plain char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The whole text must be the number: "12x" stops before the end and fails, as do "+5" and a number
// too big for 32 bits. After "12x" value already holds 12, so callers must not use it on failure.
bool ParseWhole(const std::string& text, int32_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseFlag(const std::string& text, bool& value) {
  std::string word = Lower(text);
  // The comma expression stores the flag and then returns success, so the words for off also
  // return true; false means the word was not recognised.
  if (word == "1" || word == "yes" || word == "on" || word == "true") return value = true, true;
  if (word == "0" || word == "no" || word == "off" || word == "false") return value = false, true;
  return false;
}

// Parses into a local first, so value changes only for a number within the part's limits, both
// ends included. For difficulty, 1 to 3, the text "4" is refused.
bool ParseWholeIn(const SettingPart& part, const std::string& text, int32_t& value) {
  int32_t whole = 0;
  if (!ParseWhole(text, whole) || whole < part.Least || whole > part.Most) return false;
  value = whole;
  return true;
}

int32_t WholeIn(const SettingPart& part, const SettingsRec& settings) {
  return part.Type == DumpType::Int16 ? ValueIn<int16_t>(part, settings) : ValueIn<int32_t>(part, settings);
}

bool ReadWhole(const SettingPart& part, const std::string& text, SettingsRec& settings) {
  int32_t whole = 0;
  if (!ParseWholeIn(part, text, whole)) return false;
  // The narrowing loses nothing as long as the row's limits fit 16 bits, as difficulty's do.
  if (part.Type == DumpType::Int16) ValueIn<int16_t>(part, settings) = static_cast<int16_t>(whole);
  else ValueIn<int32_t>(part, settings) = whole;
  return true;
}

// "auto" leaves both numbers at 0, which no written size can produce because the limits start at
// 160 and 120. "1280 X 960" splits at the x, whatever its case, into "1280" and "960". Both halves
// are checked before either is stored, so a bad height does not leave a new width behind.
bool ReadSize(const SettingRow& row, const std::string& text, SettingsRec& settings) {
  int32_t width = 0, height = 0;
  if (Lower(text) != "auto") {
    size_t x = Lower(text).find('x');
    if (x == std::string::npos || !ParseWholeIn(row.Parts[0], Trim(text.substr(0, x)), width) ||
        !ParseWholeIn(row.Parts[1], Trim(text.substr(x + 1)), height))
      return false;
  }
  ValueIn<int32_t>(row.Parts[0], settings) = width;
  ValueIn<int32_t>(row.Parts[1], settings) = height;
  return true;
}

bool ReadColour(const SettingRow& row, const std::string& text, SettingsRec& settings) {
  std::istringstream words(text);
  std::string parts[3], extra;
  // Exactly three words are wanted; a fourth makes the line bad.
  if (!(words >> parts[0] >> parts[1] >> parts[2]) || (words >> extra)) return false;
  float values[3];
  for (int i = 0; i < 3; ++i) {
    // The range test is written as a negated "inside" so that a NaN, which fails every comparison,
    // is refused too. Storing waits for the second loop, so a bad third number leaves the old
    // colour whole.
    if (!ReadNumberText(parts[i].data(), parts[i].data() + parts[i].size(), values[i]) ||
        !(values[i] >= row.Parts[i].Least && values[i] <= row.Parts[i].Most))
      return false;
  }
  for (int i = 0; i < 3; ++i) ValueIn<float>(row.Parts[i], settings) = values[i];
  return true;
}

// The shortest text that reads back as the same float, with a point
// whatever the locale.
std::string Number(float value) {
  std::string text = ShortestNumberText(value);
  return text.empty() ? "0" : text;
}

// The match is case-sensitive, so callers pass the lower-cased key from LineKey. The pointer
// returned lies inside kSettings, which lets FormatSettings work out the row's index from it.
const SettingRow* RowNamed(const std::string& key) {
  for (const SettingRow& row : kSettings)
    if (key == row.Key) return &row;
  return nullptr;
}

std::string SettingLine(const SettingRow& row, const SettingsRec& settings) {
  return std::string(row.Key) + " = " + SettingValueText(row, settings);
}

// "bind KEY = KEY": the key (or controller button) pressed, then the game's
// key it sets.
bool ParseBinding(const std::string& key, const std::string& value, KeyBindingRec& binding) {
  // Drops the word "bind", so the key must have passed IsBindingKey. LineKey has lower-cased it by
  // now: "bind W = UP" arrives as "bind w", and the name looked up is "w".
  std::string name = Trim(key.substr(4));
  int button = PadButtonByName(name);
  // Controller names are tried before key names. Physical is then a button number and not a key
  // code, so the test below against binding a key to itself does not apply.
  if (button >= 0) {
    binding.Physical = static_cast<uint8_t>(button);
    binding.Pad = true;
    return ParseKeyCode(value, binding.Code);
  }
  return !name.empty() && ParseKeyCode(name, binding.Physical) && ParseKeyCode(value, binding.Code) &&
         binding.Physical != binding.Code;
}

bool IsBindingKey(const std::string& key) {
  // A blank must follow the word, so a key such as "bindings" is not taken for a binding. The key
  // is already trimmed, so a bare "bind" fails the length test and is reported as an unknown
  // setting.
  return key.size() > 4 && key.rfind("bind", 0) == 0 && std::isspace(static_cast<unsigned char>(key[4]));
}

bool SameBinding(const KeyBindingRec& a, const KeyBindingRec& b) {
  return a.Physical == b.Physical && a.Code == b.Code && a.Pad == b.Pad;
}

// A line's key, lower-cased, or "" for a blank line, a comment or garbage.
std::string LineKey(const std::string& line, std::string* value) {
  // The comment is cut off before the equals sign is looked for, so "# sound = 1" has no key,
  // while "sound = 1 # loud" gives "sound" and "1". Only the first equals sign splits; later ones
  // stay in the value.
  std::string content = line.substr(0, line.find('#'));
  size_t equals = content.find('=');
  if (equals == std::string::npos) return "";
  if (value) *value = Trim(content.substr(equals + 1));
  return Lower(Trim(content.substr(0, equals)));
}

// A line as a note shows it: its start, and how much more there was.
std::string Quoted(const std::string& content) {
  constexpr size_t kMostQuoted = 40;
  // A line of 50 characters is shown as its first 40 and "(10 more characters)", which keeps a
  // garbage line from filling the log.
  if (content.size() <= kMostQuoted) return "'" + content + "'";
  return "'" + content.substr(0, kMostQuoted) + "...' (" + std::to_string(content.size() - kMostQuoted) +
         " more characters)";
}

std::string ReadBinding(const std::string& key, const std::string& value, const std::string& content,
                        std::vector<KeyBindingRec>& bindings) {
  KeyBindingRec binding{};
  // The line is parsed before the limit is checked, so a malformed binding is reported as such
  // even when the list is full.
  if (!ParseBinding(key, value, binding)) return "bad value in " + Quoted(content);
  if (bindings.size() == size_t(kMostKeyBindings))
    return "no more than " + std::to_string(kMostKeyBindings) + " key bindings are kept";
  bindings.push_back(binding);
  return "";
}

// Why a line cannot be used, or "" once it is read into the settings.
std::string ReadLine(const std::string& key, const std::string& value, const std::string& content,
                     SettingsRec& settings) {
  const SettingRow* row = RowNamed(key);
  // Only an address may be empty: games are sent nowhere then.
  bool ok = !key.empty() && (!value.empty() || (row && row->Form == SettingForm::Address));
  // Table rows are tried first, then bindings, then the key is unknown. A line without an equals
  // sign has an empty key and ends as a bad value, and so does an unknown key with nothing after
  // the sign.
  if (ok && row) ok = ReadSettingValue(*row, value, settings);
  else if (ok && IsBindingKey(key)) return ReadBinding(key, value, content, settings.Bindings);
  else if (ok) return "unknown setting " + Quoted(content);
  return ok ? "" : "bad value in " + Quoted(content);
}

// A binding line of the old text stays where it was while the binding does;
// one the player removed goes. Lines that are no binding the game can read
// are kept as they were.
bool KeepBindingLine(const std::string& key, const std::string& value, const std::vector<KeyBindingRec>& bindings,
                     std::vector<bool>& written) {
  KeyBindingRec binding{};
  if (!ParseBinding(key, value, binding)) return true;
  // Each binding can vouch for one line only. With two equal lines and one such binding left, the
  // first line stays and the second goes; with two equal bindings both lines stay.
  for (size_t i = 0; i < bindings.size(); ++i)
    if (!written[i] && SameBinding(bindings[i], binding)) return written[i] = true;
  return false;
}

}  // namespace

// Defaults go through the same reader as the file, and its result is not checked here. Each
// Default must therefore be text its own form and limits accept, or the field is left without a
// value.
SettingsRec::SettingsRec() {
  for (const SettingRow& row : kSettings) ReadSettingValue(row, row.Default, *this);
}

std::span<const SettingRow> SettingRows() { return kSettings; }

// On false the setting keeps the value it had, so a line that cannot be used leaves the default,
// or an earlier line's value, in place.
bool ReadSettingValue(const SettingRow& row, const std::string& text, SettingsRec& settings) {
  const SettingPart& first = row.Parts[0];
  switch (row.Form) {
    case SettingForm::Flag: return ParseFlag(text, ValueIn<bool>(first, settings));
    case SettingForm::Whole: return ReadWhole(first, text, settings);
    case SettingForm::Size: return ReadSize(row, text, settings);
    case SettingForm::Colour: return ReadColour(row, text, settings);
    case SettingForm::Address:
      // SubmissionUrl serves only as a test here: the text is stored as the player wrote it. An
      // empty text skips the test and is stored as it is.
      if (!text.empty() && SubmissionUrl(text).empty()) return false;
      ValueIn<std::string>(first, settings) = text;
      return true;
  }
  return false;
}

// What this writes must be readable by ReadSettingValue, since the file goes through both and
// GameOptions passes the game's values through the pair to apply the limits.
std::string SettingValueText(const SettingRow& row, const SettingsRec& settings) {
  const SettingPart* parts = row.Parts;
  switch (row.Form) {
    case SettingForm::Flag: return ValueIn<bool>(parts[0], settings) ? "1" : "0";
    case SettingForm::Whole: return std::to_string(WholeIn(parts[0], settings));
    case SettingForm::Size: {
      int32_t width = ValueIn<int32_t>(parts[0], settings), height = ValueIn<int32_t>(parts[1], settings);
      // The width alone decides: 0 is written as "auto" without looking at the height.
      return width > 0 ? std::to_string(width) + "x" + std::to_string(height) : "auto";
    }
    case SettingForm::Colour:
      return Number(ValueIn<float>(parts[0], settings)) + " " + Number(ValueIn<float>(parts[1], settings)) + " " +
             Number(ValueIn<float>(parts[2], settings));
    case SettingForm::Address: return ValueIn<std::string>(parts[0], settings);
  }
  return "";
}

void CopySetting(const SettingRow& row, const SettingsRec& from, SettingsRec& to) {
  for (const SettingPart& part : PartsOf(row)) CopyValue(part, At(part, from), At(part, to));
}

bool SameSetting(const SettingRow& row, const SettingsRec& a, const SettingsRec& b) {
  // WithTypeOf returns nothing, so the answer gathers in this captured variable. One differing
  // part, such as the blue of a colour, makes the whole setting differ, and CopySetting then moves
  // all its parts together.
  bool same = true;
  for (const SettingPart& part : PartsOf(row))
    WithTypeOf(part, [&]<typename T>() { same = same && ValueIn<T>(part, a) == ValueIn<T>(part, b); });
  return same;
}

// Only the first part is looked at, so a row names a game variable for all of its parts or for
// none.
bool KeptByTheGame(const SettingRow& row) { return row.Parts[0].Game != nullptr; }

void SettingIntoGame(const SettingRow& row, const SettingsRec& settings) {
  for (const SettingPart& part : PartsOf(row)) CopyValue(part, At(part, settings), part.Game);
}

void SettingFromGame(const SettingRow& row, SettingsRec& settings) {
  for (const SettingPart& part : PartsOf(row)) CopyValue(part, part.Game, At(part, settings));
}

SettingsRec ParseSettings(const std::string& text, std::vector<std::string>& notes) {
  SettingsRec settings;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines are counted too, so the number in a note matches the line the player
    // sees in an editor.
    ++number;
    std::string content = Trim(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    std::string value, key = LineKey(line, &value);
    // Lines apply in file order, so when a setting appears twice the last usable line wins.
    std::string why = ReadLine(key, value, content, settings);
    if (!why.empty()) notes.push_back("Settings line " + std::to_string(number) + " ignored: " + why);
  }
  return settings;
}

// Walks the old text line by line, replacing only what it knows, and ticks off each setting and
// binding it meets. Whatever is not ticked by the end is appended, so an empty old text gives the
// header followed by every row in table order.
std::string FormatSettings(const SettingsRec& settings, const std::string& oldText) {
  std::vector<bool> written(std::size(kSettings), false), bindingWritten(settings.Bindings.size(), false);
  std::string out = oldText.empty() ? kHeader : "";
  std::istringstream lines(oldText);
  std::string line;
  while (std::getline(lines, line)) {
    // Output lines end in a plain newline, so a file with Windows line ends comes out with one
    // kind of ending and not a mixture.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string value, key = LineKey(line, &value);
    if (IsBindingKey(key) && !KeepBindingLine(key, value, settings.Bindings, bindingWritten)) continue;
    if (const SettingRow* row = RowNamed(key)) {
      // The line is rebuilt and its comment put back: with sound off, "Sound = yes # loud" becomes
      // "sound = 0  # loud". The blanks before the hash are not carried over, so they do not pile
      // up from save to save. A key given twice has both lines rewritten, so it reads back the
      // same whichever comes last.
      size_t hash = line.find('#');
      std::string comment = hash == std::string::npos ? "" : "  " + line.substr(hash);
      line = SettingLine(*row, settings) + comment;
      written[row - kSettings] = true;
    }
    out += line + "\n";
  }
  for (size_t i = 0; i < std::size(kSettings); ++i)
    if (!written[i]) out += SettingLine(kSettings[i], settings) + "\n";
  for (size_t i = 0; i < settings.Bindings.size(); ++i)
    if (!bindingWritten[i]) out += BindingLine(settings.Bindings[i]) + "\n";
  return out;
}

std::string BindingLine(const KeyBindingRec& binding) {
  // Physical is numbered differently for buttons and keys, so Pad has to choose the name table.
  // ParseBinding must be able to read the names written here, or the binding is lost at the next
  // start.
  std::string pressed = binding.Pad ? PadButtonName(binding.Physical) : KeyCodeName(binding.Physical);
  return "bind " + pressed + " = " + KeyCodeName(binding.Code);
}
