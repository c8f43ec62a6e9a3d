// The three high-score tables (one per difficulty), their file "hiscore.dat"
// in the program folder, and the typing of a new name on the results screen.
#include "screens/highscore.h"

#include <cstdio>

#include "core/conventions.h"
#include "core/state.h"
#include "graphics/fonts.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "log/log.h"
#include "platform/system.h"
#include "world/medals.h"

namespace {

// Record numbers (from 1) of each value in the file.
size_t ScoreRecord(int d, int r) { return 1 + 6 * r + (d - 1); }
size_t NameRecord(int d, int r) { return 4 + 6 * r + (d - 1); }
size_t ReservedRecord(int d) { return 30 + d; }
size_t MedalRecord(int d, int r) { return 34 + 5 * (d - 1) + r; }

struct ByteSource {
  const uint8_t* Bytes;
  size_t Size;
  // A value counts only when all its bytes lie inside the file.
  bool Holds(size_t record, size_t length) const { return (record - 1) * kHighScoreRecordSize + length <= Size; }
  const uint8_t* At(size_t record) const { return Bytes + (record - 1) * kHighScoreRecordSize; }
  uint32_t Unsigned(size_t record, size_t length) const {
    if (!Holds(record, length)) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < length; i++) value |= static_cast<uint32_t>(At(record)[i]) << (8 * i);
    return value;
  }
  std::string Name(size_t record) const {
    if (!Holds(record, 12)) return std::string(12, ' ');
    return std::string(reinterpret_cast<const char*>(At(record)), 12);
  }
};

void PutValue(std::string& file, size_t record, uint32_t value, size_t length) {
  for (size_t i = 0; i < length; i++)
    file[(record - 1) * kHighScoreRecordSize + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutName(std::string& file, size_t record, const std::string& name) {
  file.replace((record - 1) * kHighScoreRecordSize, 12, HighScoreName(name));
}

std::string HighScorePath() { return AppFolder + "hiscore.dat"; }

// Set when "hiscore.dat" is a file that start-up could not read: the reason.
std::string unreadableFile;

bool ReadHighScoreFile(const std::string& path, std::string& why) {
  std::string bytes;
  // The 48 records are all there is to read; bytes after them are not looked at.
  if (!ReadFileStart(path, bytes, kHighScoreFileSize, &why)) return false;
  ParseHighScoreBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return true;
}

void ConfirmName(const std::string& typed) {
  HighScores[Difficulty][NewScoreRank].Name = HighScoreName(typed);
}

}  // namespace

std::string HighScoreName(const std::string& text) {
  std::string name = text.substr(0, 12);
  name.resize(12, ' ');
  return name;
}

std::string TypedPart(const std::string& tableName) {
  size_t end = tableName.find_last_not_of(' ');
  return end == std::string::npos ? "" : tableName.substr(0, end + 1);
}

void ParseHighScoreBytes(const uint8_t* bytes, size_t size) {
  ByteSource file{bytes, size};
  for (int d = 1; d <= 3; d++) {
    for (int r = 0; r < 5; r++) {
      HighScoreRow& row = HighScores[d][r];
      row.Score = static_cast<int32_t>(file.Unsigned(ScoreRecord(d, r), 4));
      row.Name = file.Name(NameRecord(d, r));
      row.Medal = static_cast<int16_t>(file.Unsigned(MedalRecord(d, r), 2));
    }
    HighScoreReserved[d] = static_cast<int16_t>(file.Unsigned(ReservedRecord(d), 2));
  }
}

std::string HighScoreFileBytes() {
  std::string file(kHighScoreFileSize, '\0');
  for (int d = 1; d <= 3; d++) {
    for (int r = 0; r < 5; r++) {
      const HighScoreRow& row = HighScores[d][r];
      PutValue(file, ScoreRecord(d, r), static_cast<uint32_t>(row.Score), 4);
      PutName(file, NameRecord(d, r), row.Name);
      PutValue(file, MedalRecord(d, r), static_cast<uint16_t>(row.Medal), 2);
    }
    PutValue(file, ReservedRecord(d), static_cast<uint16_t>(HighScoreReserved[d]), 2);
  }
  return file;
}

void FillDefaultHighScores() {
  static const char* const kNames[5] = {"Marlo", "Quentyn", "Wessel", "Orla", "Teff"};
  static const int32_t kScores[5][3] = {{750, 900, 900}, {500, 700, 700}, {300, 500, 500}, {200, 100, 100}, {100, 50, 50}};
  for (int d = 1; d <= 3; d++) {
    for (int r = 0; r < 5; r++) {
      HighScores[d][r].Name = HighScoreName(kNames[r]);
      HighScores[d][r].Medal = static_cast<int16_t>(4 - r);
      HighScores[d][r].Score = kScores[r][d - 1];
    }
  }
}

namespace {

// The bytes last handed to the file, whether or not they reached it: a save
// that failed is not tried again until the tables change once more.
std::string keptBytes;

void ReadOrMakeHighScores() {
  std::string path = HighScorePath();
  unreadableFile.clear();
  RemoveLeftoverTemporaries(path);
  if (!EntryExists(path)) {
    FillDefaultHighScores();
    SaveHighScores();
    // A first start that could not write goes on with the defaults.
    if (!EntryExists(path)) return;
  }
  std::string why;
  if (ReadHighScoreFile(path, why)) return;
  FillDefaultHighScores();
  // A real file that could not be read may still hold the player's scores:
  // it is left alone. A link, folder or FIFO holds none; the save at exit
  // puts a file in its place (or says why it cannot).
  if (FileExists(path)) unreadableFile = why;
  TryWriteConsole("Could not read hiscore.dat (" + why + "): playing with the default high scores", 1);
}

}  // namespace

void LoadHighScores() {
  ReadOrMakeHighScores();
  keptBytes = HighScoreFileBytes();
}

bool SaveHighScores(std::string* failure) {
  keptBytes = HighScoreFileBytes();
  std::string why;
  if (!unreadableFile.empty())
    why = "the file could not be read at start-up (" + unreadableFile + "), so it is left as it was";
  else if (ReplaceFileContents(HighScorePath(), HighScoreFileBytes(), &why))
    return true;
  TryWriteConsole("Could not write hiscore.dat (" + why + "): the high scores of this run stay in memory only", 1);
  if (failure) *failure = HighScorePath() + ": " + why;
  return false;
}

bool SaveHighScoresIfChanged() { return HighScoreFileBytes() == keptBytes || SaveHighScores(); }

void InsertHighScore(int32_t newScore) {
  if (Difficulty < 1 || Difficulty > 3) return;
  HighScoreRow* rows = HighScores[Difficulty];
  int r = 0;
  while (r < 5 && rows[r].Score >= newScore) r++;
  if (r == 5) return;
  for (int i = 4; i > r; i--) rows[i] = rows[i - 1];
  rows[r].Score = newScore;
  rows[r].Medal = MedalFor(BombsOnTarget, BombsDropped);
  rows[r].Name = std::string(12, ' ');
  NewScoreRank = static_cast<int16_t>(r);
}

void EnterHighScoreName() {
  if (NewScoreRank == NoScoreRank) {
    InsertHighScore(Score);
    if (NewScoreRank != NoScoreRank) {
      NameBuffer = "";
      EnteringName = true;
    }
    return;
  }
  // The pass's own table, the one the key handler reads after the screen.
  ReadKeyboard();
  if (!EnteringName || NewScoreRank < 0 || NewScoreRank > 4 || Difficulty < 1 || Difficulty > 3) return;
  NameBuffer = DI_KB_GetStringInput(KeyState, NameBuffer);
  if (NameBuffer.size() >= 2 && NameBuffer.compare(NameBuffer.size() - 2, 2, "\r\n") == 0) {
    ConfirmName(NameBuffer.substr(0, NameBuffer.size() - 2));
    EnteringName = false;
    return;
  }
  if (NameBuffer.size() > 12) NameBuffer.resize(12);
  ConfirmName(NameBuffer);
}

void DrawScoreTable(PackedColor textColour) {
  if (Difficulty < 1 || Difficulty > 3) return;
  const HighScoreRow* rows = HighScores[Difficulty];
  for (int r = 0; r < 5; r++) DrawMedalStar(rows[r].Medal, 222, 314 + 15 * r, FadeAlpha);
  for (int r = 0; r < 5; r++)
    DrawText(FontTerminal9, NumberText(rows[r].Score), 246, static_cast<int16_t>(315 + 15 * r), textColour);
  for (int r = 0; r < 5; r++) DrawText(FontTerminal9, rows[r].Name, 306, static_cast<int16_t>(315 + 15 * r), textColour);
}
