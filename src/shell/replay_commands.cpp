// --verify runs without start-up at all: no folder lock, no unpacking, no
// display, no sound; the recorded start state is all the game needs.
#include "shell/replay_commands.h"

#include <cstdio>
#include <filesystem>

#include "core/state.h"
#include "log/log.h"
#include "platform/file_limits.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "shell/archive.h"
#include "shell/frame.h"
#include "shell/options.h"
#include "shell/replay_shelf.h"
#include "shell/replay_submit.h"
#include "shell/replay_verify.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sound/sound.h"

namespace {

// A file far bigger than any body it could unpack to is refused unread.
bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& reason) {
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(FilePath(path), ec);
  // When file_size fails, ec is set and this test is skipped, so ReadChosenFile, which has the
  // same limit, meets the trouble and says why. A file of exactly kMostReplayBytes passes here.
  if (!ec && size > kMostReplayBytes) return reason = "the file is too big for a replay", false;
  std::string why;
  if (!ReadChosenFile(path, bytes, kMostReplayBytes, &why)) return reason = "cannot read '" + path + "': " + why, false;
  return true;
}

int Verify() {
  ConfigureSystem(Options.DataDir, 1, true);
  if (Options.HasDate) FixCalendar(Options.Date);
  AppFolder = ProgramFolder();
  // With this false PlaySound still counts each start but returns before it reaches the device.
  // The start tables leave AudioAvailable out, so a replay's start state does not turn it back on.
  AudioAvailable = false;
  ReplayVerdictRec verdict;
  std::string bytes;
  ReplayRec kept;
  std::string ignored;  // VerifyReplay says why it cannot read the file
  // The file is decoded here just to learn which identity it was kept under; when that fails,
  // RulesToCheck gets 0 and VerifyReplay gives the reason. When even the reading fails, verdict
  // still has Valid false, so the JSON is printed with the read error and the exit status is 1.
  if (ReadReplayFile(Options.VerifyFile, bytes, verdict.Reason))
    verdict = VerifyReplay(bytes, RulesToCheck(DecodeReplay(bytes, kept, ignored) ? kept.Rules : 0, AppFolder));
  std::fputs(VerdictJson(verdict).c_str(), stdout);
  if (verdict.Replayed) WriteStateDump();
  return verdict.Valid ? 0 : 1;
}

// Takes the place of ShutDown, which would save the high scores now in memory. With no failed save
// to explain, debug.txt goes too.
void CloseWithoutSaving() {
  ShowCursor(true);
  DeleteExtractedFiles(2);
  if (EntryExists(AppFolder + "debug.txt")) DeleteFile(AppFolder + "debug.txt");
  ShutdownFramework();
}

}  // namespace

bool RunReplayCommand(int& exitCode) {
  if (!Options.VerifyFile.empty()) {
    exitCode = Verify();
    return true;
  }
  if (!Options.SubmitFile.empty()) {
    ConfigureSystem(Options.DataDir, 0, true);
    AppFolder = ProgramFolder();
    LoadSettings(SettingsPath(Options.SettingsFile, false, AppFolder));
    exitCode = SubmitReplayFile(Options.SubmitFile);
    return true;
  }
  if (Options.ListReplays) {
    ConfigureSystem(Options.DataDir, 0, true);
    AppFolder = ProgramFolder();
    std::fputs(ListReplays().c_str(), stdout);
    exitCode = 0;
    return true;
  }
  return false;
}

int WatchReplay() {
  std::string bytes, reason;
  ReplayRec replay;
  if (!ReadReplayFile(Options.ReplayFile, bytes, reason) || !DecodeReplay(bytes, replay, reason)) {
    std::fprintf(stderr, "skyrattler: %s: %s\n", Options.ReplayFile.c_str(), reason.c_str());
    return 1;
  }
  // Other rules bring only a warning here, and a replay that stops early still ends with status 0;
  // status 1 is for a file that fails before StartUp.
  if (replay.Rules != RulesToCheck(replay.Rules, ProgramFolder()))
    std::fprintf(stderr, "skyrattler: %s was played with other rules; it may not play out the same\n",
                 Options.ReplayFile.c_str());
  StartUp();
  ReplayOutcome outcome = PlayReplay(replay, {!Options.Headless});
  if (!outcome.Followed) std::fprintf(stderr, "skyrattler: the replay stopped: %s\n", outcome.Reason.c_str());
  WriteStateDump();
  CloseWithoutSaving();
  return 0;
}
