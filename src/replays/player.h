// The player of a replay: it puts in the state the recorded game began
// from and, standing where the recorder stood (the clock and the key
// table), hands the game the recorded readings and tables pass by pass,
// noting where the game does not take them as recorded. The main loop runs
// the passes; the player only serves and checks them.
#pragma once

#include <cstdint>
#include <string>

#include "replays/replay_file.h"

struct ReplayOutcome {
  bool Started = false;   // the file's start is one a real run makes, and it was put in
  bool Followed = false;  // the game took exactly the recorded readings and tables
  std::string Reason;     // why not
  // The game's figures where it ended: at the last pass's end, or where the
  // last pass's play-again answer began the next game.
  ReplayFiguresRec Figures;
  int32_t Passes = 0;
  bool EndedByNextGame = false;
  // Every cheat flag that was on at the end of some pass, and whether the
  // gravity ever differed from the game's own.
  uint32_t CheatsSeen = 0;
  bool GravityChanged = false;
  // The clock's steps of play held to a real display's (clock_rules.h).
  bool ClockReal = true;
  std::string ClockReason;
};

// Puts the replay's start in and serves it from now on; false, with the
// reason in outcome, when the start does not fit this game.
bool StartPlayback(const ReplayRec& replay, ReplayOutcome& outcome);
// The next recorded pass begins: the first is the rest of the pass the game
// began in (its key handling), the others are whole passes.
void BeginPlayedPass();
// After every pass: whether the game took that pass as recorded.
bool PlayedPassFollowed();
bool PlayedPassesLeft();
// The recording goes on although its game has ended there: the next pass is
// no game's (a damaged or forged file).
bool RecordingOutlivesItsGame();
// The first reading of the next recorded pass, by which it is paced.
uint32_t NextRecordedReading();
// The end of the playing, into the outcome StartPlayback began: the game is
// left as the replay ended it.
void StopPlayback(ReplayOutcome& outcome);
