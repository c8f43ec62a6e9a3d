// The three high-score tables, their file "hiscore.dat" and the name entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/textures.h"

struct HighScoreRow {
  std::string Name = std::string(12, ' ');  // exactly 12 characters
  int32_t Score = 0;
  int16_t Medal = 0;
};

// Index 1..3 by difficulty (0 unused), rows 0 (best) to 4.
inline HighScoreRow HighScores[4][5];
inline int16_t HighScoreReserved[4] = {0, 0, 0, 0};

inline bool EnteringName = false;
inline std::string NameBuffer;

// The file: 48 records of 128 bytes, one value at the start of each.
constexpr size_t kHighScoreRecordSize = 128;
constexpr size_t kHighScoreRecordCount = 48;
constexpr size_t kHighScoreFileSize = kHighScoreRecordSize * kHighScoreRecordCount;

// Reads the tables; a missing file is written with the defaults first. A
// file that cannot be read (or a link, folder or FIFO in its place) gives
// the defaults and a log line.
void LoadHighScores();
// Writes the tables in the one safe way (the old file stays whole on any
// failure). False, with the file's path and the reason in failure, when the
// scores did not reach the disk; the failure is logged too.
bool SaveHighScores(std::string* failure = nullptr);
// The same, only when the tables differ from what was last saved.
bool SaveHighScoresIfChanged();
void InsertHighScore(int32_t newScore);
void EnterHighScoreName();
void FillDefaultHighScores();
// The table of the current difficulty as the results screen shows it, in
// the results' fade.
void DrawScoreTable(PackedColor textColour);

// The tables and reserved values from the bytes of a file. Whatever the
// bytes hold, records beyond its end read as zero scores and blank names.
void ParseHighScoreBytes(const uint8_t* bytes, size_t size);
// The 6144 bytes of the file for the tables in memory.
std::string HighScoreFileBytes();
// Any text as a table name: cut to 12 characters, padded with spaces.
std::string HighScoreName(const std::string& text);
// A table name without its padding: the name as it was typed.
std::string TypedPart(const std::string& tableName);
