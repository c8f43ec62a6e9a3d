// Saving, tidying and listing the kept replays.
#include "replays/shelf.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "log/log.h"
#include "platform/file_limits.h"
#include "platform/system.h"
#include "screens/highscore.h"
#include "screens/settings.h"

namespace {

constexpr const char* kPattern = "*.skyreplay";

// Broken down as UTC, so a replay gets the same name whatever the machine's time zone. The formats
// used here give at most 19 letters, well within the buffer.
std::string DateText(int64_t seconds, const char* format) {
  std::time_t when = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, format, &parts);
  return text;
}

bool ReadKept(const std::string& name, ReplayRec& replay, std::string& reason) {
  std::string bytes;
  // The bytes are decoded only when the file could be read within the size limit; whichever step
  // fails leaves its reason.
  return ReadFileContents(ReplayFolder() + name, bytes, kMostReplayBytes, &reason) &&
         DecodeReplay(bytes, replay, reason);
}

// A modern game whose score and name stand in its difficulty's table.
bool InHighScoreTable(const ReplayRec& replay) {
  if (replay.Mode != ReplayMode::Modern || replay.Difficulty < 1 || replay.Difficulty > 3) return false;
  for (const HighScoreRow& row : HighScores[replay.Difficulty])
    if (row.Score == replay.Figures.Score && TypedPart(row.Name) == replay.PlayerName) return true;
  return false;
}

}  // namespace

std::string ReplayFolder() { return AppFolder + "replays/"; }

std::string ReplayFileName(const ReplayRec& replay) {
  return DateText(replay.Date, "%Y-%m-%d_%H-%M-%S") + "_" + ModeName(replay.Mode) + "_" +
         std::to_string(replay.Figures.Score) + ".skyreplay";
}

KeptReplayRec KeepReplay(const ReplayRec& replay) {
  KeptReplayRec kept;
  std::string failure, folder = ReplayFolder();
  if (!MakeFolder(folder, &failure)) {
    WriteConsole("The replay could not be kept: " + folder + " " + failure, 1);
    return kept;
  }
  // The 10 letters cut off are ".skyreplay", so that a number can go in before the ending.
  std::string name = ReplayFileName(replay), stem = name.substr(0, name.size() - 10);
  // Two games with the same second, mode and score would share a name: the second gets "-2", the
  // next "-3".
  for (int n = 2; EntryExists(folder + name) && n < 100; ++n) name = stem + "-" + std::to_string(n) + ".skyreplay";
  if (!ReplayFitsItsFile(replay)) {
    WriteConsole("The replay could not be kept: the game ran longer than a replay holds", 1);
    return kept;
  }
  std::string bytes = EncodeReplay(replay);
  if (!ReplaceFileContents(folder + name, bytes, &failure)) {
    WriteConsole("The replay could not be kept: " + name + " " + failure, 1);
    return kept;
  }
  // Tidied after the write, so the new game counts toward the limit too.
  PruneReplays(Settings.ReplaysKept);
  return {true, name, bytes};
}

void PruneReplays(int kept) {
  std::vector<std::string> names = ListFiles(ReplayFolder(), kPattern);
  // Counts only readable games outside the tables; those in a table use up none of the limit.
  int others = 0;
  // Newest first: the names begin with the date.
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    ReplayRec replay;
    std::string reason;
    // A file that cannot be read is passed over, neither counted nor deleted, so a replay of
    // another format stays in the folder.
    if (!ReadKept(*name, replay, reason) || InHighScoreTable(replay)) continue;
    // Counted before the test: with kept at 3, the fourth newest is the first to go.
    if (++others > kept) DeleteFile(ReplayFolder() + *name);
  }
}

std::string ListReplays() {
  std::string out;
  for (const std::string& name : ListFiles(ReplayFolder(), kPattern)) {
    ReplayRec replay;
    std::string reason;
    // An unreadable file still gets its line, with the reason, so the list accounts for each file
    // found.
    if (!ReadKept(name, replay, reason)) {
      out += name + "  (unreadable: " + reason + ")\n";
      continue;
    }
    // Part seconds are dropped: 125400 ms gives 125 s, shown as 2:05.
    int64_t seconds = ReplayLength(replay) / 1000;
    char line[256];
    std::snprintf(line, sizeof line, "%s  %-7s  difficulty %d  score %7d  %-12s  %3lld:%02lld  %s\n",
                  DateText(replay.Date, "%Y-%m-%d %H:%M").c_str(), ModeName(replay.Mode), int(replay.Difficulty),
                  int(replay.Figures.Score), replay.PlayerName.empty() ? "-" : replay.PlayerName.c_str(),
                  static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60), name.c_str());
    out += line;
  }
  return out.empty() ? "No replays kept in " + ReplayFolder() + "\n" : out;
}
