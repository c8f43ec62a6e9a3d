// The drop-down console of the front end: it slides down over the menus,
// shows the newest history lines and runs the typed commands and cheat words.
#include "screens/console.h"

#include <cmath>
#include <vector>

#include "core/conventions.h"
#include "core/state.h"
#include "graphics/display.h"
#include "graphics/driverinfo.h"
#include "graphics/fonts.h"
#include "graphics/textures.h"
#include "input/keyboard.h"
#include "log/log.h"
#include "platform/numbers.h"
#include "world/bombs.h"

namespace {

double HalfScreen() { return ScreenHeight / 2.0; }

int16_t SlideStep() { return NearShort(NearShort(HalfScreen()) / 12.0); }

// Background and text each slide on their own position, by the same rule:
// the console closes once a position has gone one step past the top.
void Slide(int16_t& position) {
  int16_t step = SlideStep();
  if (ConsoleClosing) {
    position = static_cast<int16_t>(position - step);
    if (position == -step) {
      position = 0;
      ConsoleOpen = false;
    }
  } else {
    position = static_cast<int16_t>(position + step);
    if (position == HalfScreen() + step) position = NearShort(HalfScreen());
  }
}

std::string TrimSpaces(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every single space separates two words, so two spaces make an empty word.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t space; (space = line.find(' ', start)) != std::string::npos; start = space + 1)
    words.push_back(line.substr(start, space - start));
  words.push_back(line.substr(start));
  return words;
}

// A whole word in the C locale's notation ("0.25" on every machine);
// anything else, infinities and NaN included, is not a gravity.
bool ReadNumber(const std::string& word, double& value) {
  const char* first = word.data();
  const char* last = first + word.size();
  // The library reading takes no plus sign; a player may well type one.
  if (last - first > 1 && *first == '+' && first[1] != '-') ++first;
  double parsed = 0;
  if (!ReadNumberText(first, last, parsed) || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

std::string PlainNumber(double value) { return ShortestNumberText(value); }

void ToggleCheat(bool& flag, const std::string& name, int16_t lineCount) {
  flag = !flag;
  WriteConsole(name + (flag ? " Enabled" : " Disabled"), lineCount);
}

void SetGravity(const std::vector<std::string>& words) {
  if (words.size() < 2) return;
  double value = 0;
  if (!ReadNumber(words[1], value)) {
    WriteConsole("ERR: Invalid Number", 1);
    return;
  }
  Gravity = value;
  WriteConsole("Gravity Set at " + PlainNumber(Gravity), 2);
}

void ToggleJumbos() {
  ToggleLargeBombs();
  WriteConsole(Bombs[0].Size == 128 ? "Large Bombs Enabled" : "Large Bombs Disabled", 2);
}

void WriteHelp() {
  WriteConsole("Cursor Keys - Move Chopper", 1);
  WriteConsole("Spacebar - Drop Bombs", 2);
  WriteConsole("1 Through 0 - Alter Classic Mode Background Colors", 1);
  WriteConsole("R - Alter Classic Mode Red Background Color", 1);
  WriteConsole("G - Alter Classic Mode Green Background Color", 1);
  WriteConsole("B - Alter Classic Mode Blue Background Color", 2);
  WriteConsole(std::string("For More Help Visit ") + kMakerWebsite, 2);
}

// The cheat words; false when the word is none of them or they are locked.
bool RunCheatWord(const std::string& command, const std::vector<std::string>& words) {
  if (!CheatsUnlocked) return false;
  if (command == "ARMORPLATED") ToggleCheat(CheatInvulnerable, "Invulnerable Chopper", 2);
  else if (command == "SUPPLYDROPSONLY") ToggleCheat(CheatUpgradeCratesOnly, "Upgrade Crates Only", 2);
  else if (command == "PINBALLBLAST") ToggleCheat(CheatBounce, "Bounce Mode", 2);
  else if (command == "RETROFEELS") ToggleCheat(CheatClassicPhysics, "Classic Mode Physics", 2);
  else if (command == "WEIGHTS") SetGravity(words);
  else if (command == "JUMBOS") ToggleJumbos();
  else return false;
  return true;
}

void RunCommand(const std::vector<std::string>& words) {
  const std::string& command = words[0];
  if (command == "UNLOCKTRICKS") ToggleCheat(CheatsUnlocked, "Cheat Codes", 1);
  else if (RunCheatWord(command, words)) return;
  else if (command == "HELP") WriteHelp();
  else if (command == "DRIVERINFO") WriteVideoDriverInfo();
  else WriteConsole("ERR: Unknown Command", 1);
}

}  // namespace

void ConsoleKey() {
  if (!ConsoleOpen) {
    ConsoleClosing = false;
    ConsoleOpen = true;
  } else {
    ConsoleClosing = true;
  }
}

void ConsoleTyping() {
  if (!ConsoleOpen) return;
  std::string before = ConsoleInput;
  ConsoleInput = DI_KB_GetStringInput(KeyState, ConsoleInput);
  if (ConsoleInput == before || ConsoleInput.size() < 2) return;
  if (ConsoleInput.compare(ConsoleInput.size() - 2, 2, "\r\n") != 0) return;
  ConsoleInput.resize(ConsoleInput.size() - 2);
  WriteConsole(ConsoleInput, 1);
  ValidateConsoleInput(ConsoleInput);
  ConsoleInput = "";
}

void DrawConsoleBack() {
  try {
    int16_t top = NearShort(ConsoleBackPos - HalfScreen());
    int16_t bottom = NearShort(top + HalfScreen());
    if (ConsoleBackPos != 0) {
      float alpha = static_cast<float>(ConsoleBackPos / HalfScreen());
      DrawTextureRect(ConsoleTexture, Rect{0, 0, 256, 128}, Rect{0, top, ScreenWidth, bottom}, alpha, true);
    }
    Slide(ConsoleBackPos);
  } catch (...) {
    ReportError("DrawConsoleBack");
  }
}

void DrawConsoleText() {
  try {
    int16_t textLeft = NearShort(ConsoleTextPos - HalfScreen());
    int16_t shown = NearShort(HalfScreen() / 16.0);
    // Starts with an empty line; the prompt shares the line of the newest
    // history entry, which is always empty.
    std::string text;
    for (int i = 60 - shown; i <= 60; ++i) text += "\r\n" + ConsoleLines[i];
    text += "]" + ConsoleInput + "_";
    DrawText(FontConsole, text, textLeft, 10, ColorWhite);
    Slide(ConsoleTextPos);
  } catch (...) {
    ReportError("modD3D.DrawConsoleText");
  }
}

void ValidateConsoleInput(std::string line) {
  try {
    if (line.empty()) return;
    line = UpperCase(TrimSpaces(line));
    // A line of blanks names no command at all.
    if (line.empty()) return;
    RunCommand(SplitWords(line));
  } catch (...) {
    ReportError("ValidateConsoleInput");
  }
}
