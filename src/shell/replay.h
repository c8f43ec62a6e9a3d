// Every modern and classic game kept as a replay: the recorder that taps
// the clock and the key table from NewGame to the game's end, and the
// player that hands the same readings and tables back.
#pragma once

#include <cstdint>
#include <string>

#include "shell/replay_file.h"

// Play changes with the rules: bump this whenever a change to the game
// makes an old recording play out differently.
inline constexpr uint32_t kRulesVersion = 1;

// A hash of the two archives, the rules version and the start state's
// layout: replays play the same only where this is the same.
uint64_t RulesIdentity(const std::string& folder);
// The same without the sound archive, which the page carries re-encoded to
// a fraction of its size: sounds play no part in the rules, so the page
// keeps its games under this one, and the desktop game knows it too.
uint64_t PageRulesIdentity(const std::string& folder);
// The one of the two this build keeps its games under (replay_rules_*.cpp).
uint64_t KeptRulesIdentity(const std::string& folder);
// What a replay kept under `kept` is checked against: the page's identity
// of the game in folder when it names that one, else the game's own.
uint64_t RulesToCheck(uint64_t kept, const std::string& folder);

// A player's run: every game is recorded and, at its end, kept.
void StartReplayRecorder();
// NewGame and the classic play-again: a game begins in this pass.
void NoteGameStart();
// The end of every main-loop pass: a recorded game that has ended is kept.
void EndReplayPass();
// The run is over: a game still being recorded is kept as it stands.
void FinishReplayRecording();

struct ReplayOutcome {
  bool Followed = false;  // the game took exactly the recorded readings and tables
  std::string Reason;     // why not
  ReplayFiguresRec Figures;
  int32_t Passes = 0;
  // What the start state held: the options and cheats the game was played with.
  uint32_t StartCheats = 0;
  double StartGravity = 0.5;
  int32_t StartDifficulty = 1;
};

// How a watched replay goes: paced by its own clock (or as fast as the
// machine goes when not watched), with the watcher's keys.
struct ReplayWatchRec {
  bool Watch = false;
};

// Plays the replay from its start state to its last pass; the game is left
// as the replay ends it.
ReplayOutcome PlayReplay(const ReplayRec& replay, const ReplayWatchRec& watch);
// The figures of the game as it stands (what a recording ends with).
ReplayFiguresRec CurrentFigures(ReplayMode mode);
