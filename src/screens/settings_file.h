// The settings of the file in one table, a row for each: its key, how its
// value is written, its range, its default, where it lies in SettingsRec and
// the game's own variable it is applied to. The reading and writing of the
// file's lines and the moves in and out of the game all walk it.
#pragma once

#include <span>
#include <string>
#include <type_traits>

#include "core/statedump.h"
#include "screens/settings.h"

// How a setting's value is written in the file.
enum class SettingForm {
  Flag,     // 1 or 0 (also yes/no, on/off, true/false)
  Whole,    // a whole number within its range
  Size,     // WIDTHxHEIGHT, each side within its range, or auto
  Colour,   // red green blue, each within its range
  Address,  // a scores server's address, or nothing
};

// One value of a setting: where it lies in SettingsRec, the game's own
// variable it is applied to (none: the game reads it in Settings), and the
// least and the most the file may give it.
struct SettingPart {
  DumpType Type = DumpType::Bool;
  void* (*In)(void* settings) = nullptr;
  void* Game = nullptr;
  double Least = 0, Most = 0;
};

// Part<&SettingsRec::Difficulty>(&Difficulty, 1, 3)
template <auto Member>
constexpr SettingPart Part(typename MemberOf<decltype(Member)>::Type* game = nullptr, double least = 0,
                           double most = 0) {
  static_assert(std::is_same_v<typename MemberOf<decltype(Member)>::Record, SettingsRec>);
  return {DumpTypeOf<typename MemberOf<decltype(Member)>::Type>(), &MemberIn<Member>, game, least, most};
}

struct SettingRow {
  const char* Key;
  SettingForm Form;
  const char* Default;  // as a new file writes it
  SettingPart Parts[3];
};

// Every setting, in the order a new file lists them.
std::span<const SettingRow> SettingRows();

// Reads text as the row's value; false, with the settings left as they
// were, when the text is no value of the row.
bool ReadSettingValue(const SettingRow& row, const std::string& text, SettingsRec& settings);
// The row's value as the file writes it.
std::string SettingValueText(const SettingRow& row, const SettingsRec& settings);

void CopySetting(const SettingRow& row, const SettingsRec& from, SettingsRec& to);
bool SameSetting(const SettingRow& row, const SettingsRec& a, const SettingsRec& b);

// The game keeps the row's values in variables of its own.
bool KeptByTheGame(const SettingRow& row);
void SettingIntoGame(const SettingRow& row, const SettingsRec& settings);
void SettingFromGame(const SettingRow& row, SettingsRec& settings);
