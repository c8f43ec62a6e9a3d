// The recorder. A game begins inside a pass's key handling (NewGame, the
// classic play-again), so a replay starts from the state that key handling
// began from: it is held at the key table of every pass in which a game may
// begin, and taken at the pass's end if one did. The readings of the pass
// before its key table belong to the game that ends there, those after it
// to the game that begins.
#include "replays/recorder.h"

#include <algorithm>
#include <utility>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "platform/file_limits.h"
#include "platform/random.h"
#include "platform/system.h"
#include "replays/identity.h"
#include "replays/standing.h"
#include "replays/start_state.h"
#include "screens/frontend.h"
#include "screens/highscore.h"
#include "screens/newgame.h"
#include "world/missions.h"

namespace {

// A pass keeps at most this many clock readings; the file's count has six bits.
constexpr uint8_t kMostReadings = 63;

// What a pass's key handling began from, in a pass where a game may begin.
struct StartRec {
  bool Held = false;
  KeptValues State;
  std::vector<uint8_t> KeysDownBefore;
  std::vector<uint8_t> Latches;
  RandomSourceRec Random{};
  uint8_t Keys[256] = {};
};

// The pass under way, until its end says which game it belongs to.
struct PassRec {
  std::vector<uint32_t> Readings;
  size_t ReadingsBeforeKeys = 0;
  std::vector<uint8_t> Changes;  // the keys whose state flipped since the last table
  ReplayFiguresRec Figures;      // the game's figures when its keys were read
};

enum class Phase { Idle, Waiting, Playing };

bool recording = false;
Phase phase = Phase::Idle;
ReplayRec game;
StartRec start;
PassRec pass;
uint8_t lastKeys[256] = {};
int32_t gamesSeen = 0;
std::vector<ReplayRec> ended;

std::vector<uint8_t> KeysDown(const uint8_t keys[256]) {
  std::vector<uint8_t> down;
  for (int code = 1; code < 256; ++code)
    if (keys[code] == 128) down.push_back(uint8_t(code));
  return down;
}

bool GameCanBeginHere() {
  return Screen == ScreenFrontEnd ||
         (Screen == ScreenClassic && (ClassicScreen == ClassicTitleScreen || ClassicOver));
}

// A game begins only on a key's press.
bool AKeyWentDown(const uint8_t keys[256]) {
  for (int code = 1; code < 256; ++code)
    if (keys[code] == 128 && PrevKeyState[code] == 0) return true;
  return false;
}

uint32_t RecordReading(uint32_t reading) {
  pass.Readings.push_back(reading);
  return reading;
}

void HoldStart(const uint8_t keys[256]) {
  start.Held = true;
  start.State = KeepStartState();
  start.KeysDownBefore = KeysDown(PrevKeyState);
  start.Latches.clear();
  for (int code = 1; code < 256; ++code)
    if (KeyLatch[code]) start.Latches.push_back(uint8_t(code));
  start.Random = RandomSourceState();
  std::copy(keys, keys + 256, start.Keys);
}

void RecordKeys(uint8_t keys[256]) {
  pass.ReadingsBeforeKeys = pass.Readings.size();
  for (int code = 1; code < 256; ++code)
    if ((keys[code] == 128) != (lastKeys[code] == 128)) pass.Changes.push_back(uint8_t(code));
  for (int code = 0; code < 256; ++code) lastKeys[code] = keys[code] == 128 ? 128 : 0;
  if (phase == Phase::Playing) pass.Figures = CurrentFigures(game.Mode);
  start.Held = GameCanBeginHere() && AKeyWentDown(keys);
  if (start.Held) HoldStart(keys);
}

void AddPass(ReplayRec& r, const uint32_t* readings, size_t count, const std::vector<uint8_t>& changes) {
  ReplayPassRec added;
  added.Readings = uint8_t(std::min<size_t>(count, kMostReadings));
  added.Changes = uint8_t(changes.size());
  r.Clock.insert(r.Clock.end(), readings, readings + added.Readings);
  r.KeyChanges.insert(r.KeyChanges.end(), changes.begin(), changes.end());
  r.Passes.push_back(added);
}

void EndGame(const ReplayFiguresRec& figures) {
  game.Figures = figures;
  game.PlayerName = TypedName(game.Mode);
  ended.push_back(std::move(game));
  game = ReplayRec();
  phase = Phase::Idle;
}

// A game set up on the menus and left there before it was played.
bool BackedOut(ReplayMode mode) {
  return QuitRequested || (Screen == ScreenFrontEnd && !InStyleMenu && mode == ReplayMode::Modern) ||
         Screen == ScreenAbout || (mode == ReplayMode::Classic && Screen != ScreenClassic);
}

void BeginGame() {
  game = ReplayRec();
  ReplayRec& r = game;
  r.GameVersion = "1.0";
  r.Rules = RulesIdentity();
  r.Mode = Screen == ScreenClassic ? ReplayMode::Classic : ReplayMode::Modern;
  r.Difficulty = Difficulty;
  r.PackName = PackCount > 0 ? PackName : "";
  std::string packBytes;
  if (PackCount > 0 && PackIndex >= 0 && PackIndex < 256 &&
      ReadFileStart(AppFolder + PackFiles[PackIndex], packBytes, kMissionPackBytes))
    r.PackHash = Fnv1a64(packBytes);
  r.Cheats = CheatFlags();
  r.Gravity = Gravity;
  r.Date = CalendarSeconds();
  r.Seed = start.Random.Seed;
  r.Reseeds = start.Random.Reseeds;
  r.FirstPass = PassNumber;
  r.StartBytes = std::move(start.State.Bytes);
  r.StartTexts = std::move(start.State.Texts);
  r.KeysDownBefore = start.KeysDownBefore;
  r.Latches = start.Latches;
  uint8_t before[256] = {};
  for (uint8_t code : r.KeysDownBefore) before[code] = 128;
  std::vector<uint8_t> changes;
  for (int code = 1; code < 256; ++code)
    if ((start.Keys[code] == 128) != (before[code] == 128)) changes.push_back(uint8_t(code));
  AddPass(r, pass.Readings.data() + pass.ReadingsBeforeKeys, pass.Readings.size() - pass.ReadingsBeforeKeys,
          changes);
  phase = Phase::Waiting;
}

// A game set up is played once its screen shows, and it ends at the end of
// the pass that leaves that screen (the results left, the classic title
// reached) or closes the window.
void FollowTheGame() {
  if (phase == Phase::Waiting && GameReached(game.Mode)) phase = Phase::Playing;
  if (phase == Phase::Waiting) {
    if (BackedOut(game.Mode)) phase = Phase::Idle;
    return;
  }
  if (phase == Phase::Playing && (QuitRequested || !GameReached(game.Mode))) EndGame(CurrentFigures(game.Mode));
}

}  // namespace

void StartRecorder() {
  recording = true;
  phase = Phase::Idle;
  gamesSeen = GamesBegun;
  pass = PassRec();
  SetClockTap(RecordReading);
  SetKeyTableTap(RecordKeys);
}

void EndRecordedPass() {
  if (!recording) return;
  bool begun = GamesBegun != gamesSeen;
  gamesSeen = GamesBegun;
  if (begun && phase == Phase::Playing) {
    AddPass(game, pass.Readings.data(), pass.ReadingsBeforeKeys, pass.Changes);
    EndGame(pass.Figures);
  } else if (phase != Phase::Idle && !begun) {
    AddPass(game, pass.Readings.data(), pass.Readings.size(), pass.Changes);
  }
  if (begun && start.Held) BeginGame();
  else if (begun) phase = Phase::Idle;
  FollowTheGame();
  pass = PassRec();
  start.Held = false;
}

void StopRecorder() {
  if (phase == Phase::Playing) EndGame(CurrentFigures(game.Mode));
  phase = Phase::Idle;
  recording = false;
  SetClockTap(nullptr);
  SetKeyTableTap(nullptr);
}

std::vector<ReplayRec> TakeEndedGames() { return std::exchange(ended, {}); }
