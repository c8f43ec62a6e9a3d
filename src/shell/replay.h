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
