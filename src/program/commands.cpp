// The table of commands the command line chooses from, and each command.
// --verify runs without start-up at all: no folder lock, no unpacking, no
// display, no sound; the game's logic reads nothing of the archives, and a
// game is played again from where a real run begins one.
#include "program/commands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "graphics/display.h"
#include "input/keytable.h"
#include "platform/file_limits.h"
#include "platform/launch.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "program/archive.h"
#include "program/main_loop.h"
#include "program/options.h"
#include "program/startup.h"
#include "replays/identity.h"
#include "replays/recorder.h"
#include "replays/shelf.h"
#include "replays/submit.h"
#include "screens/game_dump.h"
#include "screens/settings.h"
#include "sound/sound.h"

namespace {

// A file far bigger than any body it could unpack to is refused unread.
bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& reason) {
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(FilePath(path), ec);
  if (!ec && size > kMostReplayBytes) return reason = "the file is too big for a replay", false;
  std::string why;
  if (!ReadChosenFile(path, bytes, kMostReplayBytes, &why)) return reason = "cannot read '" + path + "': " + why, false;
  return true;
}

int Verify() {
  ConfigureSystem(Options.DataDir, 1, true);
  if (Options.HasDate) FixCalendar(Options.Date);
  AppFolder = ProgramFolder();
  AudioAvailable = false;
  ReplayVerdictRec verdict;
  std::string bytes;
  if (ReadReplayFile(Options.VerifyFile, bytes, verdict.Reason)) verdict = VerifyReplay(bytes);
  std::fputs(VerdictJson(verdict).c_str(), stdout);
  if (verdict.Replayed) WriteStateDump();
  return verdict.Valid ? 0 : 1;
}

int Submit() {
  ConfigureSystem(Options.DataDir, 0, true);
  AppFolder = ProgramFolder();
  LoadSettings(SettingsPath(Options.SettingsFile, false, AppFolder));
  return SubmitReplayFile(Options.SubmitFile);
}

int ListKept() {
  ConfigureSystem(Options.DataDir, 0, true);
  AppFolder = ProgramFolder();
  std::fputs(ListReplays().c_str(), stdout);
  return 0;
}

// --replay FILE: the start-up as always, then the game again through the
// main loop, and a shut-down that saves nothing.
int Watch() {
  std::string bytes, reason;
  ReplayRec replay;
  int exitCode = 0;
  if (!PrepareRun(false, exitCode)) return exitCode;
  if (!ReadReplayFile(Options.ReplayFile, bytes, reason) || !DecodeReplay(bytes, replay, reason)) {
    std::fprintf(stderr, "skyrattler: %s: %s\n", Options.ReplayFile.c_str(), reason.c_str());
    return 1;
  }
  if (!PlaysTheSame(replay.Rules))
    std::fprintf(stderr, "skyrattler: %s was played with other rules; it may not play out the same\n",
                 Options.ReplayFile.c_str());
  StartUp();
  ReplayOutcome outcome = RunReplay(replay, !Options.Headless);
  if (!outcome.Followed) std::fprintf(stderr, "skyrattler: the replay stopped: %s\n", outcome.Reason.c_str());
  WriteStateDump();
  CloseWithoutSaving();
  return 0;
}

int Play() {
  int exitCode = 0;
  if (!PrepareRun(true, exitCode)) return exitCode;
  StartUp();
  // The archive's message has said what is wrong: nothing more to report.
  if (ArchiveFailed && !DisplayReady()) {
    DeleteAllExtractedFiles();
    return 1;
  }
  OfferUnsentReplays();
  RunMainLoop();
  StopRecorder();
  KeepEndedGames();
  FinishScoreSubmissions();
  WriteStateDump();
  StopKeyRecording();
  return ShutDown() ? 0 : 1;
}

struct CommandRec {
  bool (*Chosen)();
  int (*Run)();
};

// In the order they are looked for: the first one the command line names runs.
constexpr CommandRec kCommands[] = {
    {[] { return !Options.VerifyFile.empty(); }, Verify},
    {[] { return !Options.SubmitFile.empty(); }, Submit},
    {[] { return Options.ListReplays; }, ListKept},
    {[] { return !Options.ReplayFile.empty(); }, Watch},
    {[] { return true; }, Play},
};

}  // namespace

int RunProgram(int argc, char** argv) {
  std::string error, info;
  if (!ParseOptions(argc, argv, Options, error, info)) {
    std::fprintf(stderr, "skyrattler: %s\n", error.c_str());
    return 2;
  }
  if (!info.empty()) {
    std::fputs(info.c_str(), stdout);
    return 0;
  }
  if (Options.DataDir.empty() && !ChooseDefaultDataFolder(Options.DataDir, error)) {
    MessageBox("Skyrattler DX has no folder to keep its files in: " + error + ".", "Skyrattler DX",
               MessageIcon::Critical);
    return 1;
  }
  std::error_code ec;
  if (!Options.DataDir.empty() && !std::filesystem::is_directory(FilePath(Options.DataDir), ec)) {
    std::fprintf(stderr, "skyrattler: data folder '%s' does not exist\n", Options.DataDir.c_str());
    return 2;
  }
  for (const CommandRec& command : kCommands)
    if (command.Chosen()) return command.Run();
  return 0;
}

void WriteStateDump() {
  if (Options.DumpState.empty()) return;
  std::ofstream dump(FilePath(Options.DumpState), std::ios::binary | std::ios::trunc);
  dump << DumpGameState();
  if (!dump) std::fprintf(stderr, "skyrattler: could not write state dump '%s'\n", Options.DumpState.c_str());
}
