// The recorder and the player of replays. Both stand at the same two
// spots: the clock service (every tick count the game reads) and the key
// table builder (every pass's table). A game starts where NewGame (or the
// classic play-again) runs, inside the key handling of a pass; the state
// the recorder keeps is the one that pass's key handling began from.
#include "shell/replay.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "platform/events.h"
#include "platform/random.h"
#include "platform/file_limits.h"
#include "platform/system.h"
#include "shell/frontend.h"
#include "shell/highscore.h"
#include "shell/keys.h"
#include "shell/replay_shelf.h"
#include "shell/replay_state.h"
#include "shell/replay_watch.h"
#include "shell/shell.h"
#include "world/medals.h"
#include "world/missions.h"

namespace {

// What a pass's key handling began from, kept on every pass where a game
// can begin, so that NewGame finds it ready.
struct StartRec {
  KeptValues State;
  std::vector<uint8_t> KeysDownBefore;
  std::vector<uint8_t> Latches;
  RandomSourceRec Random{};
  // NoteGameStart compares this with PassNumber; the initial 0 matches no game, because pass 0 is
  // turned away there.
  int32_t Pass = 0;
};

// Waiting lasts from NoteGameStart until the game's own screen is reached, for instance while the
// style menu is open. Playing lasts until that screen is left or a new game starts on it.
enum class Phase { Idle, Waiting, Playing };

StartRec start;
Phase phase = Phase::Idle;
ReplayRec recording;
// The last key table seen, reduced to 128 or 0. It is kept up to date while idle too, so that the
// first pass after a game's start is compared with the right table.
uint8_t recordedKeys[256] = {};

std::vector<uint8_t> KeysDown(const uint8_t keys[256]) {
  std::vector<uint8_t> down;
  for (int code = 1; code < 256; ++code)
    if (keys[code] == 128) down.push_back(uint8_t(code));
  return down;
}

// The tables' bytes and texts are joined end to end without separators, so PutBackStartState has
// to walk the same tables in the same order.
KeptValues KeepStartState() {
  KeptValues all;
  for (std::span<const DumpVariable> table : ReplayStartTables()) {
    KeptValues part = KeepVariables(table);
    all.Bytes.insert(all.Bytes.end(), part.Bytes.begin(), part.Bytes.end());
    all.Texts.insert(all.Texts.end(), part.Texts.begin(), part.Texts.end());
  }
  return all;
}

void PutBackStartState(const KeptValues& kept) {
  size_t byte = 0, text = 0;
  for (std::span<const DumpVariable> table : ReplayStartTables()) {
    // Kept here for its sizes, which tell how much of the joined data belongs to this table; its
    // contents are overwritten at once. The copies check no bounds, so PlayReplay compares the
    // total sizes before calling.
    KeptValues part = KeepVariables(table);
    std::copy_n(kept.Bytes.begin() + byte, part.Bytes.size(), part.Bytes.begin());
    std::copy_n(kept.Texts.begin() + text, part.Texts.size(), part.Texts.begin());
    byte += part.Bytes.size();
    text += part.Texts.size();
    PutBackVariables(part, table);
  }
}

bool GameCanBeginHere() {
  return Screen == ScreenFrontEnd ||
         (Screen == ScreenClassic && (ClassicScreen == ClassicTitleScreen || ClassicOver));
}

ReplayRec& Recording() { return recording; }

// Passes follow one another: a pass with no reading or table still has its place.
ReplayPassRec& CurrentPass() {
  while (recording.FirstPass + int32_t(recording.Passes.size()) - 1 < PassNumber) recording.Passes.push_back({});
  // With FirstPass 10 and PassNumber 12 the loop has grown the list to three entries, so the last
  // one is pass 12.
  return recording.Passes.back();
}

uint32_t RecordReading(uint32_t reading) {
  if (phase != Phase::Idle) {
    ReplayPassRec& pass = CurrentPass();
    // The count and the flat Clock list grow together or not at all, since the player finds each
    // pass's readings by these counts. The reading itself goes back to the game unchanged.
    if (pass.Readings < 63) {
      recording.Clock.push_back(reading);
      ++pass.Readings;
    }
  }
  return reading;
}

void RecordKeys(uint8_t keys[256]) {
  // Taken while the key table is built, before the keys are acted on: by the time NoteGameStart
  // runs, NewGame has already overwritten the scores, the chopper and the random source.
  if (GameCanBeginHere()) {
    start.State = KeepStartState();
    start.KeysDownBefore = KeysDown(PrevKeyState);
    start.Latches.clear();
    for (int code = 1; code < 256; ++code)
      if (KeyLatch[code]) start.Latches.push_back(uint8_t(code));
    start.Random = RandomSourceState();
    start.Pass = PassNumber;
  }
  if (phase != Phase::Idle) {
    ReplayPassRec& pass = CurrentPass();
    // Just the codes that changed are stored, without a direction. A key pressed in one pass and
    // released three passes later appears twice, and the player flips it each time.
    for (int code = 1; code < 256; ++code)
      if ((keys[code] == 128) != (recordedKeys[code] == 128)) {
        recording.KeyChanges.push_back(uint8_t(code));
        ++pass.Changes;
      }
  }
  for (int code = 0; code < 256; ++code) recordedKeys[code] = keys[code] == 128 ? 128 : 0;
}

uint32_t CheatFlags() {
  return (CheatsUnlocked ? ReplayCheatsUnlocked : 0) | (CheatInvulnerable ? ReplayCheatInvulnerable : 0) |
         (CheatBounce ? ReplayCheatBounce : 0) | (CheatClassicPhysics ? ReplayCheatClassicPhysics : 0) |
         (CheatUpgradeCratesOnly ? ReplayCheatUpgradeCratesOnly : 0);
}

std::string TrimmedName(const std::string& name) {
  size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? "" : name.substr(0, end + 1);
}

void FinishGame(bool ended) {
  ReplayRec& r = Recording();
  r.Figures = CurrentFigures(r.Mode);
  r.Figures.Ended = ended;
  // Rank and difficulty serve as indexes into HighScores, so both are checked first. Trailing
  // spaces are cut from the name; a name of nothing but spaces becomes empty.
  if (r.Mode == ReplayMode::Modern && NewScoreRank >= 0 && NewScoreRank < 5 && Difficulty >= 1 && Difficulty <= 3)
    r.PlayerName = TrimmedName(HighScores[Difficulty][NewScoreRank].Name);
  // r refers to the recording itself, so it must be handed over before the recording is emptied
  // below.
  KeepReplay(r);
  phase = Phase::Idle;
  recording = ReplayRec();
}

// The player's side.
const ReplayRec* playing = nullptr;
// playReading and playChange run on through the replay's flat lists from pass to pass; the counts
// in each pass say how far to advance.
size_t playPass = 0, playReading = 0, playChange = 0;
int playReadingsLeft = 0;
bool playKeysRead = false;
uint8_t playKeys[256] = {};
std::string playFailure;

void PlayFailed(const std::string& why) {
  // The first departure is the one worth reporting, as later ones may merely follow from it.
  if (playFailure.empty()) playFailure = why + " at pass " + std::to_string(PassNumber);
}

uint32_t PlayReading(uint32_t reading) {
  if (playReadingsLeft <= 0) {
    PlayFailed("the game reads the clock more often than its recording");
    // Repeats the last recorded reading, so time stands still instead of jumping to the real
    // clock. The position is not advanced, which leaves the next pass its own readings.
    return playReading > 0 ? playing->Clock[playReading - 1] : reading;
  }
  --playReadingsLeft;
  return playing->Clock[playReading++];
}

void PlayKeys(uint8_t keys[256]) {
  if (playKeysRead) PlayFailed("the game reads the keys twice in a pass");
  playKeysRead = true;
  const ReplayPassRec& pass = playing->Passes[playPass];
  for (int i = 0; i < pass.Changes; ++i) {
    uint8_t code = playing->KeyChanges[playChange++];
    playKeys[code] = playKeys[code] == 128 ? 0 : 128;
  }
  // The whole table is replaced, so the keys really held down have no part in the playback.
  std::memcpy(keys, playKeys, 256);
}

void BeginPlayedPass(size_t index) {
  playPass = index;
  playReadingsLeft = playing->Passes[index].Readings;
  playKeysRead = false;
}

// Asked after a pass has run, because too few readings or an unread key table show only then. An
// earlier failure also makes it false.
bool PlayedPassKept() {
  if (playReadingsLeft > 0) PlayFailed("the game reads the clock less often than its recording");
  if (!playKeysRead) PlayFailed("the game skips a recorded key table");
  return playFailure.empty();
}

bool GameStillOn(ReplayMode mode) {
  if (QuitRequested) return false;
  if (mode == ReplayMode::Modern) return Screen == ScreenModern;
  return Screen == ScreenClassic && ClassicScreen == ClassicGameScreen;
}

bool GameReached(ReplayMode mode) {
  return mode == ReplayMode::Modern ? Screen == ScreenModern
                                    : Screen == ScreenClassic && ClassicScreen == ClassicGameScreen;
}

uint64_t ArchivesIdentity(const std::string& name, std::initializer_list<const char*> archives,
                          const std::string& folder) {
  uint64_t hash = Fnv1a64(name + std::to_string(kRulesVersion));
  for (const char* archive : archives) {
    std::string bytes;
    ReadFileContents(folder + archive, bytes, kMostArchiveBytes);
    // Each archive is hashed on from the result so far, mixed with its length, so the order of the
    // archives and where one ends both count.
    hash = Fnv1a64(bytes, hash ^ bytes.size());
  }
  return hash ^ ReplayStartLayout();
}

}  // namespace

uint64_t RulesIdentity(const std::string& folder) {
  return ArchivesIdentity("skyrattler rules ", {"graphics.qpk", "sound.qpk"}, folder);
}

uint64_t PageRulesIdentity(const std::string& folder) {
  return ArchivesIdentity("skyrattler page rules ", {"graphics.qpk"}, folder);
}

uint64_t RulesToCheck(uint64_t kept, const std::string& folder) {
  uint64_t page = PageRulesIdentity(folder);
  // The kept identity may be of either kind. A caller comparing the result with it finds a match
  // if it equals the page's identity or the full one, and otherwise gets the full one to compare.
  return kept == page ? page : RulesIdentity(folder);
}

ReplayFiguresRec CurrentFigures(ReplayMode mode) {
  ReplayFiguresRec f;
  // The classic game fills four figures; the others stay at their defaults.
  if (mode == ReplayMode::Classic) {
    f.Ended = ClassicOver;
    f.Score = ClassicScore;
    f.SoldiersKilled = ClassicHits;
    f.SoldiersMissed = ClassicMissed;
    return f;
  }
  // A modern game counts as ended once the name entry is over too, not at the moment of defeat.
  f.Ended = GameOver && !EnteringName;
  f.Score = Score;
  f.SoldiersKilled = SoldiersKilled;
  f.TanksKilled = TanksKilled;
  f.CratesCaught = CratesCaught;
  f.BombsDropped = BombsDropped;
  f.BombsOnTarget = BombsOnTarget;
  f.SoldiersMissed = SoldiersMissed;
  f.Medal = MedalFor(BombsOnTarget, BombsDropped);
  return f;
}

void StartReplayRecorder() {
  phase = Phase::Idle;
  SetClockTap(RecordReading);
  SetKeyTableTap(RecordKeys);
}

void NoteGameStart() {
  // A game started by a playback must not be recorded over again, and the kept start state is of
  // use only if it comes from this very pass.
  if (playing || start.Pass != PassNumber || PassNumber == 0) return;
  // A classic game played again never leaves its screen, so EndReplayPass has not closed the
  // previous one; it is filed here. A recording still waiting is simply replaced.
  if (phase == Phase::Playing) FinishGame(CurrentFigures(recording.Mode).Ended);
  recording = ReplayRec();
  ReplayRec& r = recording;
  r.GameVersion = "1.0";
  r.Rules = KeptRulesIdentity(AppFolder);
  r.Mode = Screen == ScreenClassic ? ReplayMode::Classic : ReplayMode::Modern;
  r.Difficulty = Difficulty;
  r.PackName = PackCount > 0 ? PackName : "";
  std::string pack;
  if (PackCount > 0 && PackIndex >= 0 && PackIndex < 256 && ReadFileStart(AppFolder + PackFiles[PackIndex], pack, kMissionPackBytes))
    r.PackHash = Fnv1a64(pack);
  r.Cheats = CheatFlags();
  r.Gravity = Gravity;
  r.Date = CalendarSeconds();
  // The source as it stood before NewGame reseeded it, so that playing the start repeats the
  // reseeding from the same point.
  r.Seed = start.Random.Seed;
  r.Reseeds = start.Random.Reseeds;
  r.FirstPass = PassNumber;
  r.StartBytes = start.State.Bytes;
  r.StartTexts = start.State.Texts;
  r.KeysDownBefore = start.KeysDownBefore;
  r.Latches = start.Latches;
  ReplayPassRec& first = CurrentPass();
  uint8_t before[256] = {};
  for (uint8_t code : r.KeysDownBefore) before[code] = 128;
  // This pass's key table was built before the recording began, so RecordKeys stored no changes
  // for it. They are worked out here against the keys that were down before, among them the key
  // that started the game.
  for (int code = 1; code < 256; ++code)
    if ((KeyState[code] == 128) != (before[code] == 128)) {
      r.KeyChanges.push_back(uint8_t(code));
      ++first.Changes;
    }
  phase = Phase::Waiting;
}

void EndReplayPass() {
  if (playing || phase == Phase::Idle) return;
  if (phase == Phase::Waiting && GameReached(recording.Mode)) phase = Phase::Playing;
  if (phase == Phase::Waiting) {
    // The player left without reaching the game: a modern start has fallen back to the front end
    // with the style menu closed, or a classic one has left the classic screen. Nothing is filed.
    bool backedOut = QuitRequested || (Screen == ScreenFrontEnd && !InStyleMenu && recording.Mode == ReplayMode::Modern) ||
                     Screen == ScreenAbout || (recording.Mode == ReplayMode::Classic && Screen != ScreenClassic);
    if (backedOut) {
      phase = Phase::Idle;
      recording = ReplayRec();
    }
    return;
  }
  if (!QuitRequested && GameReached(recording.Mode)) return;
  // Leaving midway is filed as well, with Ended false.
  FinishGame(CurrentFigures(recording.Mode).Ended);
}

void FinishReplayRecording() {
  if (phase == Phase::Playing) FinishGame(CurrentFigures(recording.Mode).Ended);
  phase = Phase::Idle;
  SetClockTap(nullptr);
  SetKeyTableTap(nullptr);
}

// Puts the start state back, lets the taps feed the recorded clock and keys to the game, and runs
// one main loop pass for each recorded one, stopping at the first departure. The game's own
// variables are overwritten and not restored afterwards.
ReplayOutcome PlayReplay(const ReplayRec& replay, const ReplayWatchRec& watch) {
  ReplayOutcome outcome;
  KeptValues layout = KeepStartState();
  if (replay.StartBytes.size() != layout.Bytes.size() || replay.StartTexts.size() != layout.Texts.size()) {
    outcome.Reason = "another rules identity (the start state has another layout)";
    return outcome;
  }
  if (replay.Passes.empty()) {
    outcome.Reason = "damaged file: no passes";
    return outcome;
  }
  PutBackStartState({replay.StartBytes, replay.StartTexts});
  // Read back from the game once the start state is in place, not copied from the replay's own
  // fields.
  outcome.StartCheats = CheatFlags();
  outcome.StartGravity = Gravity;
  outcome.StartDifficulty = Difficulty;
  ResetInput();
  std::fill(std::begin(playKeys), std::end(playKeys), 0);
  // Both tables start from the same keys, because the first pass's changes are recorded relative
  // to them.
  for (uint8_t code : replay.KeysDownBefore) PrevKeyState[code] = playKeys[code] = 128;
  for (uint8_t code : replay.Latches) KeyLatch[code] = true;
  RestoreRandomSource({replay.Seed, replay.Reseeds});
  // PlayReplay itself leaves this set, so a second playback would otherwise count as quit from the
  // start.
  QuitRequested = false;
  PassNumber = replay.FirstPass;
  // Must be set before the taps below are in place, since they read through it.
  playing = &replay;
  playReading = playChange = 0;
  playFailure.clear();
  SetClockTap(PlayReading);
  SetKeyTableTap(PlayKeys);
  ReplayPacer pacer = StartPacing(replay, watch.Watch);

  BeginPlayedPass(0);
  // The first pass is entered at its key handling, the point at which the start state was taken.
  HandleKeys();
  bool reached = GameReached(replay.Mode);
  size_t done = 1;
  // The check on the pass stands first so that the last pass is checked as well, before the count
  // ends the loop.
  while (PlayedPassKept() && done < replay.Passes.size()) {
    // A window closed while watching (or a signal) stops the watching: no
    // end of the game, and nothing wrong with the recording.
    if (watch.Watch && QuitRequested) break;
    if (reached && !GameStillOn(replay.Mode)) {
      playFailure = "the recording goes on after the game's end at pass " + std::to_string(PassNumber);
      break;
    }
    // The first reading of the coming pass, or 0 when the recorded readings are used up.
    uint32_t next = playReading < replay.Clock.size() ? replay.Clock[playReading] : 0;
    if (!PaceNextPass(pacer, next)) break;
    BeginPlayedPass(done++);
    RunMainLoopPass();
    reached = reached || GameReached(replay.Mode);
  }
  SetClockTap(nullptr);
  SetKeyTableTap(nullptr);
  playing = nullptr;
  outcome.Passes = int32_t(done);
  outcome.Followed = playFailure.empty() && done == replay.Passes.size();
  // With no failure noted and passes left over, the loop can only have been left by the watcher or
  // the pacer.
  outcome.Reason = playFailure.empty() && !outcome.Followed ? "stopped by the watcher" : playFailure;
  outcome.Figures = CurrentFigures(replay.Mode);
  QuitRequested = true;
  return outcome;
}
