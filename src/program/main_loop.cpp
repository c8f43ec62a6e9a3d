// The main loop's pass in its fixed order, and the loops around it: the
// player's run, and a replay played through the same passes.
#include "program/main_loop.h"

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "graphics/display.h"
#include "input/keytable.h"
#include "platform/events.h"
#include "platform/system.h"
#include "program/options.h"
#include "replays/recorder.h"
#include "replays/shelf.h"
#include "replays/submit.h"
#include "replays/watch.h"
#include "screens/classicflow.h"
#include "screens/console.h"
#include "screens/frame.h"
#include "screens/frontend.h"
#include "screens/helpscreen.h"
#include "screens/highscore.h"
#include "screens/keys.h"
#include "screens/menupointer.h"
#include "screens/modern.h"
#include "screens/newgame.h"

void RunCurrentScreen() {
  switch (Screen) {
    case ScreenFrontEnd: RunFrontEnd(); break;
    case ScreenClassic: RunClassicMode(); break;
    case ScreenModern: RunModernGame(); break;
    case ScreenAbout: RunAboutScreen(); break;
    default: break;
  }
}

void RunMainLoopPass() {
  ++PassNumber;
  SetTextEntry(ConsoleOpen || (Screen == ScreenModern && EnteringName));
  WantPads(!GameInFlight());
  DrivePointer();
  PrepareFrame();
  AnimTick = static_cast<int32_t>(GetTickCount());
  FlashTick = static_cast<int32_t>(GetTickCount());
  ClockTick = static_cast<int32_t>(GetTickCount());
  if (Fuel < 0) Fuel = 0;
  if (Ammo < 0) Ammo = 0;
  RunCurrentScreen();
  FrameToggle = !FrameToggle;
  RenderFrame();
  if (Options.Frames > 0 && PassNumber >= Options.Frames) QuitRequested = true;
}

void KeepEndedGames() {
  for (const ReplayRec& game : TakeEndedGames()) {
    KeptReplayRec kept = KeepReplay(game);
    if (kept.Kept) OfferKeptReplay(kept.Name, kept.Bytes);
  }
}

void RunMainLoop() {
  do {
    RunMainLoopPass();
    EndRecordedPass();
    KeepEndedGames();
    ReportScoreAnswers();
  } while (!QuitRequested);
}

ReplayOutcome RunReplay(const ReplayRec& replay, bool watch) {
  ReplayOutcome outcome;
  if (!StartPlayback(replay, outcome)) return outcome;
  ReplayPacer pacer = StartPacing(watch);
  BeginPlayedPass();
  // The pass the game began in is played from its key handling on.
  HandleKeys();
  while (PlayedPassFollowed() && PlayedPassesLeft()) {
    // A window closed while watching (or a signal) stops the watching: no
    // end of the game, and nothing wrong with the recording.
    if (watch && QuitRequested) break;
    if (RecordingOutlivesItsGame()) break;
    if (!PaceNextPass(pacer, NextRecordedReading())) break;
    BeginPlayedPass();
    RunMainLoopPass();
  }
  StopPlayback(outcome);
  return outcome;
}

ReplayVerdictRec VerifyReplay(const std::string& bytes) {
  ReplayVerdictRec verdict;
  if (!ReadForVerifying(bytes, verdict)) return verdict;
  verdict.Outcome = RunReplay(verdict.Replay, false);
  JudgeReplayedGame(verdict);
  return verdict;
}
