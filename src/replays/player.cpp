// Serving a recorded game's readings and tables back at the taps, and
// noting on the way what a verdict needs: where the game began and ended,
// the cheats that came on, the clock's steps of play.
#include "replays/player.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "platform/random.h"
#include "platform/system.h"
#include "replays/clock_rules.h"
#include "replays/standing.h"
#include "replays/start_state.h"
#include "screens/newgame.h"

namespace {

const ReplayRec* playing = nullptr;
size_t nextPass = 0, playReading = 0, playChange = 0;
int readingsLeft = 0;
bool keysRead = false;
bool reached = false;
uint8_t playKeys[256] = {};
std::string failure;
int32_t gamesAtStart = 0;
ReplayFiguresRec figuresAtKeys;
uint32_t cheatsSeen = 0;
bool gravityChanged = false;
ClockRulesRec clockRules;
bool inPlayBefore = false;
int64_t readingBefore = -1;
size_t passReadings = 0;  // where the pass under way's readings begin

void Failed(const std::string& why) {
  if (failure.empty()) failure = why + " at pass " + std::to_string(PassNumber);
}

uint32_t PlayReading(uint32_t reading) {
  if (readingsLeft <= 0) {
    Failed("the game reads the clock more often than its recording");
    return playReading > 0 ? playing->Clock[playReading - 1] : reading;
  }
  --readingsLeft;
  return playing->Clock[playReading++];
}

void PlayKeys(uint8_t keys[256]) {
  if (keysRead) Failed("the game reads the keys twice in a pass");
  keysRead = true;
  const ReplayPassRec& pass = playing->Passes[nextPass - 1];
  for (int i = 0; i < pass.Changes; ++i) {
    uint8_t code = playing->KeyChanges[playChange++];
    playKeys[code] = playKeys[code] == 128 ? 0 : 128;
  }
  std::memcpy(keys, playKeys, 256);
  figuresAtKeys = CurrentFigures(playing->Mode);
}

// A pass's clock: its first reading against the last pass's, while both
// passes were play. The pass a game began in is only its key handling's
// part: its readings start no step.
void JudgeTheClock(size_t firstReading, bool wholePass) {
  bool inPlay = GameInFlight();
  if (firstReading < playReading && wholePass) {
    int64_t reading = playing->Clock[firstReading];
    if (inPlay && inPlayBefore && readingBefore >= 0) NoteStepOfPlay(clockRules, reading - readingBefore, PassNumber);
    readingBefore = reading;
  }
  inPlayBefore = inPlay && wholePass;
}

}  // namespace

bool StartPlayback(const ReplayRec& replay, ReplayOutcome& outcome) {
  outcome = ReplayOutcome();
  if (replay.Passes.empty()) {
    outcome.Reason = "damaged file: no passes";
    return false;
  }
  StartKind kind;
  if (!PutInTheStart(replay, kind, outcome.Reason)) return false;
  outcome.Started = true;
  ResetInput();
  std::fill(std::begin(playKeys), std::end(playKeys), 0);
  for (uint8_t code : replay.KeysDownBefore) PrevKeyState[code] = playKeys[code] = 128;
  for (uint8_t code : replay.Latches) KeyLatch[code] = true;
  RestoreRandomSource({replay.Seed, replay.Reseeds});
  QuitRequested = false;
  PassNumber = replay.FirstPass;
  playing = &replay;
  nextPass = playReading = playChange = 0;
  reached = false;
  failure.clear();
  gamesAtStart = GamesBegun;
  cheatsSeen = 0;
  gravityChanged = false;
  clockRules = ClockRulesRec();
  inPlayBefore = false;
  readingBefore = -1;
  SetClockTap(PlayReading);
  SetKeyTableTap(PlayKeys);
  return true;
}

void BeginPlayedPass() {
  readingsLeft = playing->Passes[nextPass++].Readings;
  passReadings = playReading;
  keysRead = false;
}

bool PlayedPassFollowed() {
  if (nextPass == 1 && GamesBegun != gamesAtStart + 1) Failed("the recording does not start a game");
  if (readingsLeft > 0) Failed("the game reads the clock less often than its recording");
  if (!keysRead) Failed("the game skips a recorded key table");
  reached = reached || GameReached(playing->Mode);
  cheatsSeen |= CheatFlags();
  gravityChanged = gravityChanged || Gravity != 0.5;
  JudgeTheClock(passReadings, nextPass > 1);
  return failure.empty();
}

bool PlayedPassesLeft() { return nextPass < playing->Passes.size(); }

bool RecordingOutlivesItsGame() {
  ReplayMode mode = playing->Mode;
  bool stillOn = !QuitRequested && GameReached(mode) && GamesBegun == gamesAtStart + 1;
  if (!reached || stillOn) return false;
  failure = "the recording goes on after the game's end at pass " + std::to_string(PassNumber);
  return true;
}

uint32_t NextRecordedReading() { return playReading < playing->Clock.size() ? playing->Clock[playReading] : 0; }

void StopPlayback(ReplayOutcome& outcome) {
  SetClockTap(nullptr);
  SetKeyTableTap(nullptr);
  outcome.Passes = int32_t(nextPass);
  outcome.Followed = failure.empty() && nextPass == playing->Passes.size();
  outcome.Reason = failure.empty() && !outcome.Followed ? "stopped by the watcher" : failure;
  // The last pass's key handling began the next game (the play-again, or N
  // and F2 at once): this game's figures are those that handling began from.
  outcome.EndedByNextGame = nextPass > 1 && GamesBegun == gamesAtStart + 2;
  outcome.Figures = outcome.EndedByNextGame ? figuresAtKeys : CurrentFigures(playing->Mode);
  outcome.CheatsSeen = cheatsSeen;
  outcome.GravityChanged = gravityChanged;
  outcome.ClockReal = ClockKeptToADisplay(clockRules, outcome.ClockReason);
  playing = nullptr;
  QuitRequested = true;
}
