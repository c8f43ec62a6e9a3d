// The verdict's checks in the order a forger would meet them: the file,
// the rules, the cheats, the clock, then the game itself.
#include "replays/verify.h"

#include "core/statedump.h"
#include "replays/identity.h"
#include "replays/standing.h"

namespace {

const char* ModeName(ReplayMode mode) { return mode == ReplayMode::Classic ? "classic" : "modern"; }

bool CheatsIn(uint32_t cheats, double gravity, ReplayMode mode) {
  uint32_t playing = ReplayCheatInvulnerable | ReplayCheatBounce | ReplayCheatClassicPhysics;
  // Unlocked cheats give the classic mode its score key.
  if (mode == ReplayMode::Classic) playing |= ReplayCheatsUnlocked;
  return (cheats & playing) != 0 || gravity != 0.5;
}

bool CheckClock(const ReplayRec& replay, std::string& reason) {
  std::vector<uint32_t> firsts;
  size_t reading = 0;
  uint32_t before = 0;
  for (size_t p = 0; p < replay.Passes.size(); ++p) {
    for (int i = 0; i < replay.Passes[p].Readings; ++i, ++reading) {
      if (reading > 0 && replay.Clock[reading] < before) {
        reason = "the clock runs backwards at pass " + std::to_string(replay.FirstPass + p);
        return false;
      }
      before = replay.Clock[reading];
      if (i == 0) firsts.push_back(before);
    }
  }
  for (size_t i = kMostPassesPerSecond; i < firsts.size(); ++i)
    if (firsts[i] - firsts[i - kMostPassesPerSecond] < 1000) {
      reason = "the clock runs slower than the game allows (" + std::to_string(kMostPassesPerSecond) +
               " passes in under a second)";
      return false;
    }
  return true;
}

}  // namespace

bool CheckReplayFile(const ReplayRec& replay, std::string& reason) {
  if (!PlaysTheSame(replay.Rules)) return reason = "another rules identity", false;
  if (CheatsIn(replay.Cheats, replay.Gravity, replay.Mode)) return reason = "cheats used", false;
  if (!replay.Figures.Ended) return reason = "the game did not end", false;
  return CheckClock(replay, reason);
}

bool ReadForVerifying(const std::string& bytes, ReplayVerdictRec& v) {
  v = ReplayVerdictRec();
  if (!DecodeReplay(bytes, v.Replay, v.Reason)) return false;
  v.Read = true;
  return CheckReplayFile(v.Replay, v.Reason);
}

void JudgeReplayedGame(ReplayVerdictRec& v) {
  v.Replayed = true;
  const ReplayOutcome& o = v.Outcome;
  if (!o.Started) return void(v.Reason = o.Reason);
  if (o.StartCheats != v.Replay.Cheats || o.StartGravity != v.Replay.Gravity ||
      o.StartDifficulty != v.Replay.Difficulty)
    return void(v.Reason = "damaged file: the options differ from the game's start");
  if (!o.Followed) return void(v.Reason = "the game does not follow its recording: " + o.Reason);
  if (!o.Figures.Ended) return void(v.Reason = "the game did not end");
  if (!SameFigures(o.Figures, v.Replay.Figures))
    return void(v.Reason = "the figures in the file differ from the replayed ones (score " +
                           std::to_string(v.Replay.Figures.Score) + " in the file, " +
                           std::to_string(o.Figures.Score) + " replayed)");
  v.Valid = true;
}

std::string VerdictJson(const ReplayVerdictRec& v) {
  const ReplayRec& r = v.Replay;
  const ReplayFiguresRec& f = v.Replayed ? v.Outcome.Figures : r.Figures;
  StateJson json;
  json.BeginObject();
  json.Bool("valid", v.Valid);
  json.Text("reason", v.Reason);
  if (v.Read) {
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
