// The command line: display options for the player, and the harness that
// runs the game headless on a virtual clock with scripted keys.
#include "program/options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "input/keyscript.h"
#include "platform/file_limits.h"
#include "platform/system.h"

namespace {

// Turns argv into a LaunchOptions record and works out display options from that record and the
// saved settings. ParseOptions walks the arguments once from left to right and stops at the first
// bad one, leaving what it had already stored. Numbers go through ParseNumber and dates through
// ParseDate, which counts days with DaysFromCivil after DayExists has accepted the date. Of the
// files named on the command line only the key script is opened here; the others are just stored
// by name. DisplayOptionsFor needs the settings loaded first.
constexpr const char* kUsage =
    "Usage: skyrattler [options]\n"
    "  --windowed               play in a window instead of full screen\n"
    "  --scale N                a window N times 640 x 480 (1 to 8)\n"
    "  --integer-scale          scale the picture by whole multiples only\n"
    "  --renderer KIND          software or accelerated (default: software where\n"
    "                           OpenGL is drawn by the processor, else accelerated)\n"
    "  --data-dir DIR           folder for the archives, high scores, settings and log\n"
    "  --settings FILE          read and keep the settings in FILE (headless runs too)\n"
    "  --headless               no window and no sound; draw offscreen\n"
    "  --virtual-clock MS       clock starts at 0 and advances MS per frame\n"
    "  --seed N                 seed of the random source\n"
    "  --keys FILE              scripted keyboard: lines 'PASS KEY down|up'\n"
    "  --record FILE            write this session's keyboard as a --keys script\n"
    "  --frames N               quit after main-loop pass N\n"
    "  --screenshot N:FILE.png  save the picture of pass N (repeatable)\n"
    "  --dump-state FILE.json   write the game state at the end of the run\n"
    "  --date WHEN              the calendar of this run (YYYY-MM-DD[THH:MM:SS], UTC,\n"
    "                           or seconds since 1970); a run on the virtual clock\n"
    "                           takes 2027-01-01 without it\n"
    "  --replay FILE            watch a kept game again (Space pause, Right/F faster,\n"
    "                           Esc stop)\n"
    "  --replays                list the kept replays\n"
    "  --verify FILE            replay a game without window, sound or drawing and\n"
    "                           print a JSON verdict (exit 0 valid, 1 not)\n"
    "  --submit FILE            send a replay to the score server of the settings and\n"
    "                           print its answer (exit 0 taken, 1 refused or failed)\n"
    "  --help                   show this help\n"
    "  --version                show the version\n";

// The whole text has to be the number: "12x" fails because from_chars stops before the x, and a
// leading space or plus sign fails too. A number too big for T also fails. After "12x" value
// already holds 12, so callers must not use it on false.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}


// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // The year is counted from March, so a leap day falls at its end and January and February belong
  // to the year before. For 2027-01-01 this gives year 2026, era 5, yearOfEra 26, dayOfYear 306
  // and dayOfEra 9802.
  year -= month <= 2;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  // With March as month 0, (153 * m + 2) / 5 gives the days before month m: 31 for April, 61 for
  // May.
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // The example ends as 730485 + 9802 - 719468 = 20819 days, which times 86400 is kHarnessDate.
  return era * 146097 + dayOfEra - 719468;
}

bool DayExists(int64_t year, int64_t month, int64_t day) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month is tested before it indexes kDays. February gains a day in 2028 and 2000, but not in
  // 2100.
  return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1] + (month == 2 && leap);
}

}  // namespace

bool ParseDate(const std::string& text, int64_t& seconds) {
  // Digits alone are always seconds, so "20270101" is a moment in 1970 and not a day in 2027.
  // Twelve digits at most fit easily into 64 bits.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
    return text.size() <= 12 && ParseNumber(text, seconds);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The length is settled first, because the fixed positions read here and below exist only in
  // texts of 10 or 19 characters.
  bool dateOnly = text.size() == 10, withTime = text.size() == 19 && text[10] == 'T' && text[13] == ':' &&
                                                    text[16] == ':';
  if ((!dateOnly && !withTime) || text[4] != '-' || text[7] != '-') return false;
  // DayExists comes last, once all three parts have been parsed. seconds stays untouched on every
  // failure.
  if (!ParseNumber(text.substr(0, 4), year) || !ParseNumber(text.substr(5, 2), month) ||
      !ParseNumber(text.substr(8, 2), day) || year < 1970 || !DayExists(year, month, day))
    return false;
  if (withTime && (!ParseNumber(text.substr(11, 2), hour) || !ParseNumber(text.substr(14, 2), minute) ||
                   !ParseNumber(text.substr(17, 2), second) || hour > 23 || minute > 59 || second > 59))
    return false;
  seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return true;
}

bool ParseOptions(int argc, char** argv, LaunchOptions& options, std::string& error, std::string& info) {
  // Takes the next argument as it stands and moves i past it, so the loop does not read it as an
  // option. "--data-dir --headless" therefore names a folder "--headless".
  auto value = [&](int& i, const std::string& name, std::string& out) {
    if (i + 1 >= argc) {
      error = "option " + name + " needs a value";
      return false;
    }
    out = argv[++i];
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], text;
    if (arg == "--help" || arg == "-h") {
      // Returns at once, so later arguments are not looked at. The caller has to check info as
      // well as the true result.
      info = kUsage;
      return true;
    } else if (arg == "--version") {
      info = "1.0\n";
      return true;
    } else if (arg == "--headless") {
      options.Headless = true;
    } else if (arg == "--windowed") {
      options.Windowed = true;
    } else if (arg == "--integer-scale") {
      options.IntegerScale = true;
    } else if (arg == "--data-dir") {
      if (!value(i, arg, options.DataDir)) return false;
      // The comma operator sets error first and then makes false the returned value; the other
      // one-line refusals below work the same way.
      if (options.DataDir.empty()) return error = "option --data-dir needs a folder", false;
    } else if (arg == "--scale") {
      if (!value(i, arg, text)) return false;
      // Zero is refused because a Scale of 0 means that no scale was given, which
      // DisplayOptionsFor relies on.
      if (!ParseNumber(text, options.Scale) || options.Scale < 1 || options.Scale > 8)
        return error = "option --scale needs a whole number from 1 to 8, not '" + text + "'", false;
      options.Windowed = true;  // a size is a window's
    } else if (arg == "--settings") {
      if (!value(i, arg, options.SettingsFile)) return false;
      if (options.SettingsFile.empty()) return error = "option --settings needs a file", false;
    } else if (arg == "--renderer") {
      if (!value(i, arg, text)) return false;
      if (text == "software")
        options.Renderer = RendererChoice::Software;
      else if (text == "accelerated")
        options.Renderer = RendererChoice::Accelerated;
      else
        return error = "option --renderer needs software or accelerated, not '" + text + "'", false;
    } else if (arg == "--virtual-clock") {
      if (!value(i, arg, text)) return false;
      // Zero is refused since a step of 0 stands for no virtual clock. The field is unsigned, so a
      // minus sign already fails in ParseNumber.
      if (!ParseNumber(text, options.VirtualClockStep) || options.VirtualClockStep < 1 || options.VirtualClockStep > 10000)
        return error = "option --virtual-clock needs milliseconds from 1 to 10000, not '" + text + "'", false;
    } else if (arg == "--seed") {
      if (!value(i, arg, text)) return false;
      if (!ParseNumber(text, options.Seed)) return error = "option --seed needs a whole number, not '" + text + "'", false;
      // Zero is a valid seed, so a separate flag tells that one was given.
      options.HasSeed = true;
    } else if (arg == "--keys") {
      if (!value(i, arg, options.KeysFile)) return false;
      std::string script;
      std::string why;
      // The script is read and parsed right here, so a bad one ends the launch before anything is
      // set up.
      if (!ReadChosenFile(options.KeysFile, script, kMostKeyScriptBytes, &why))
        return error = "cannot read key script '" + options.KeysFile + "': " + why, false;
      // ParseKeyScript leaves its message in error; the right side is built from it before the
      // assignment replaces it.
      if (!ParseKeyScript(script, options.Keys, error)) return error = options.KeysFile + ": " + error, false;
    } else if (arg == "--record") {
      if (!value(i, arg, options.RecordFile)) return false;
    } else if (arg == "--frames") {
      if (!value(i, arg, text)) return false;
      if (!ParseNumber(text, options.Frames) || options.Frames < 1)
        return error = "option --frames needs a whole number above 0, not '" + text + "'", false;
    } else if (arg == "--screenshot") {
      if (!value(i, arg, text)) return false;
      // Only the first colon splits, so "12:C:/a.png" means pass 12 and the file "C:/a.png".
      size_t colon = text.find(':');
      Screenshot shot{};
      if (colon == std::string::npos || !ParseNumber(text.substr(0, colon), shot.Pass) || shot.Pass < 1 ||
          colon + 1 >= text.size())
        return error = "option --screenshot needs PASS:FILE.png, not '" + text + "'", false;
      shot.File = text.substr(colon + 1);
      // Repeats add up here, whereas a repeated option with a single value replaces the earlier
      // one.
      options.Screenshots.push_back(shot);
    } else if (arg == "--date") {
      if (!value(i, arg, text)) return false;
      if (!ParseDate(text, options.Date))
        return error = "option --date needs YYYY-MM-DD, YYYY-MM-DDTHH:MM:SS or seconds since 1970, not '" + text + "'",
               false;
      // Date 0 is 1970-01-01, a valid choice, so the flag is what marks a date as given.
      options.HasDate = true;
    } else if (arg == "--dump-state") {
      if (!value(i, arg, options.DumpState)) return false;
    } else if (arg == "--replay") {
      if (!value(i, arg, options.ReplayFile)) return false;
    } else if (arg == "--verify") {
      if (!value(i, arg, options.VerifyFile)) return false;
    } else if (arg == "--submit") {
      if (!value(i, arg, options.SubmitFile)) return false;
    } else if (arg == "--replays") {
      options.ListReplays = true;
    } else {
      // Bare file names and joined forms such as "--scale=2" end here too.
      error = "unknown option '" + arg + "' (try --help)";
      return false;
    }
  }
  return true;
}

DisplayOptions DisplayOptionsFor(const LaunchOptions& options, const SettingsRec& settings) {
  // The flags can only switch things on: --windowed overrides a saved full screen, but a saved
  // window or integer scaling stays without any flag. The values must keep the field order of
  // DisplayOptions.
  DisplayOptions display{options.Headless, options.Windowed || !settings.Fullscreen, options.Scale,
                         options.IntegerScale || settings.IntegerScale, options.Renderer};
  // The saved window size counts only without --scale; otherwise both fields keep their defaults.
  if (options.Scale == 0) {
    display.WindowWidth = settings.WindowWidth;
    display.WindowHeight = settings.WindowHeight;
  }
  return display;
}
