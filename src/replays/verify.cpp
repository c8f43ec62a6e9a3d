// The verdict's checks in the order a forger would meet them: the file and
// its every byte, the version and the rules, the cheats, the date, the
// mission pack, the clock; then the game itself, played from where a real
// run begins one: its start, its clock against a display's, its end, its
// figures and the name it typed.
#include "replays/verify.h"

#include <algorithm>
#include <iterator>

#include "core/state.h"
#include "core/statedump.h"
#include "platform/system.h"
#include "replays/identity.h"
#include "replays/standing.h"
#include "screens/highscore.h"
#include "world/missions.h"

namespace {

// The game versions whose replays this build plays again.
constexpr const char* kReleasedVersions[] = {"1.0"};
// No replay was kept before the game could keep one.
constexpr int64_t kFirstReplayDate = 1797552000;  // 2026-12-18 00:00:00 UTC
// A player's calendar may be off by this much from the verifier's.
constexpr int64_t kMostCalendarSkew = 86400;

// The cheats that change a game's play; unlocked cheats alone change a
// modern game in nothing, but give the classic mode its score key.
uint32_t PlayingCheats(ReplayMode mode) {
  uint32_t playing = ReplayCheatInvulnerable | ReplayCheatBounce | ReplayCheatClassicPhysics |
                     ReplayCheatUpgradeCratesOnly;
  return mode == ReplayMode::Classic ? playing | ReplayCheatsUnlocked : playing;
}

bool ClockRunsOn(const ReplayRec& replay, std::string& reason) {
  size_t reading = 0;
  uint32_t before = 0;
  for (size_t p = 0; p < replay.Passes.size(); ++p)
    for (int i = 0; i < replay.Passes[p].Readings; ++i, ++reading) {
      if (reading > 0 && replay.Clock[reading] < before)
        return reason = "the clock runs backwards at pass " + std::to_string(replay.FirstPass + p), false;
      before = replay.Clock[reading];
    }
  return true;
}

// A game is dated at its start and lasts as its clock says: it cannot have
// begun before the game kept replays, nor ended after now.
bool DateFits(const ReplayRec& replay, std::string& reason) {
  if (replay.Date < kFirstReplayDate) return reason = "the replay is dated before the game kept replays", false;
  if (replay.Date + ReplayLength(replay) / 1000 > CalendarSeconds() + kMostCalendarSkew)
    return reason = "the replay's game would end after now", false;
  return true;
}

// A mission pack is named by its title and the hash of its contents, and
// must be one of the verifier's own.
bool PackIsKnown(const ReplayRec& replay) {
  if (replay.PackName.empty()) return true;
  for (const std::string& file : ListFiles(AppFolder, "*.srm")) {
    std::string bytes;
    if (ReadFileStart(AppFolder + file, bytes, kMissionPackBytes) && Fnv1a64(bytes) == replay.PackHash &&
        PackTitle(bytes) == replay.PackName)
      return true;
  }
  return false;
}

}  // namespace

bool CheckReplayFile(const ReplayRec& replay, std::string& reason) {
  if (std::find(std::begin(kReleasedVersions), std::end(kReleasedVersions), replay.GameVersion) ==
      std::end(kReleasedVersions))
    return reason = "made by no released version of the game", false;
  if (!PlaysTheSame(replay.Rules)) return reason = "another rules identity", false;
  if ((replay.Cheats & PlayingCheats(replay.Mode)) != 0 || replay.Gravity != 0.5)
    return reason = "cheats used", false;
  if (!replay.Figures.Ended) return reason = "the game did not end", false;
  if (!DateFits(replay, reason) || !ClockRunsOn(replay, reason)) return false;
  if (!PackIsKnown(replay)) return reason = "the mission pack is not one this verifier has", false;
  return true;
}

bool ReadForVerifying(const std::string& bytes, ReplayVerdictRec& v) {
  v = ReplayVerdictRec();
  if (!DecodeReplay(bytes, v.Replay, v.Reason)) return false;
  v.Read = true;
  // The game's own writer makes exactly these bytes of the game: a change
  // anywhere, even where the reader would not notice, is no file of ours.
  if (EncodeReplay(v.Replay) != bytes) return v.Reason = "damaged file: not as the game writes it", false;
  return CheckReplayFile(v.Replay, v.Reason);
}

void JudgeReplayedGame(ReplayVerdictRec& v) {
  v.Replayed = true;
  const ReplayOutcome& o = v.Outcome;
  const ReplayRec& r = v.Replay;
  if (!o.Started) return void(v.Reason = o.Reason);
  if (!o.Followed) return void(v.Reason = "the game does not follow its recording: " + o.Reason);
  if ((o.CheatsSeen & PlayingCheats(r.Mode)) != 0 || o.GravityChanged)
    return void(v.Reason = "cheats used during the game");
  if (!o.ClockReal) return void(v.Reason = o.ClockReason);
  if (!o.Figures.Ended) return void(v.Reason = "the game did not end");
  if (!SameFigures(o.Figures, r.Figures))
    return void(v.Reason = "the figures in the file differ from the replayed ones (score " +
                           std::to_string(r.Figures.Score) + " in the file, " + std::to_string(o.Figures.Score) +
                           " replayed)");
  if (TypedName(r.Mode) != r.PlayerName) return void(v.Reason = "the name in the file was never typed in the game");
  v.Valid = true;
}

std::string VerdictJson(const ReplayVerdictRec& v) {
  const ReplayRec& r = v.Replay;
  const ReplayFiguresRec& f = v.Replayed ? v.Outcome.Figures : r.Figures;
  JsonWriter json;
  json.BeginObject();
  json.Bool("valid", v.Valid);
  json.Text("reason", v.Reason);
  if (v.Read) {
    json.Text("game", GameIdentity(r));
    json.Text("mode", ModeName(r.Mode));
    json.Number("difficulty", r.Difficulty);
    json.Text("pack", r.PackName);
    json.Number("score", f.Score);
    json.Text("name", r.PlayerName);
    json.Number("passes", v.Replayed ? v.Outcome.Passes : int32_t(r.Passes.size()));
    json.Number("length_ms", double(ReplayLength(r)));
    json.Number("soldiers_killed", f.SoldiersKilled);
    json.Number("tanks_killed", f.TanksKilled);
    json.Number("crates_caught", f.CratesCaught);
    json.Number("bombs_dropped", f.BombsDropped);
    json.Number("bombs_on_target", f.BombsOnTarget);
    json.Number("soldiers_missed", f.SoldiersMissed);
    json.Number("medal", f.Medal);
    json.Number("date", double(r.Date));
    json.Text("game_version", r.GameVersion);
    json.Number("format", kReplayFormatVersion);
    json.Bool("replayed", v.Replayed);
  }
  json.EndObject();
  return json.Out + "\n";
}
