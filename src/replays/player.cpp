// Serving a recorded game's readings and tables back at the taps.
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
#include "replays/standing.h"
#include "replays/start_state.h"

namespace {

const ReplayRec* playing = nullptr;
size_t nextPass = 0, playReading = 0, playChange = 0;
int readingsLeft = 0;
bool keysRead = false;
bool reached = false;
uint8_t playKeys[256] = {};
std::string failure;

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
}

}  // namespace

bool StartPlayback(const ReplayRec& replay, ReplayOutcome& outcome) {
  outcome = ReplayOutcome();
  if (!PutBackStartState({replay.StartBytes, replay.StartTexts})) {
    outcome.Reason = "another rules identity (the start state has another layout)";
    return false;
  }
  if (replay.Passes.empty()) {
    outcome.Reason = "damaged file: no passes";
    return false;
  }
  outcome.Started = true;
  outcome.StartCheats = CheatFlags();
  outcome.StartGravity = Gravity;
  outcome.StartDifficulty = Difficulty;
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
  SetClockTap(PlayReading);
  SetKeyTableTap(PlayKeys);
  return true;
}

void BeginPlayedPass() {
  readingsLeft = playing->Passes[nextPass++].Readings;
  keysRead = false;
}

bool PlayedPassFollowed() {
  if (readingsLeft > 0) Failed("the game reads the clock less often than its recording");
  if (!keysRead) Failed("the game skips a recorded key table");
  reached = reached || GameReached(playing->Mode);
  return failure.empty();
}

bool PlayedPassesLeft() { return nextPass < playing->Passes.size(); }

bool RecordingOutlivesItsGame() {
  ReplayMode mode = playing->Mode;
  bool stillOn = !QuitRequested && GameReached(mode);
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
  outcome.Figures = CurrentFigures(playing->Mode);
  playing = nullptr;
  QuitRequested = true;
}
