// Each forgery starts from a genuine game and changes what a cheater would.
#include "forgeries.h"

#include <climits>
#include <functional>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "input/keyboard.h"
#include "platform/system.h"
#include "replays/replay_file.h"
#include "replays/start_state.h"
#include "screens/frontend.h"
#include "test_support.h"
#include "world/bombs.h"
#include "world/chopper.h"

namespace {

// The clock read k times as fast from the game's first reading on.
Edit ClockTimes(double k) {
  // k is captured by value because the edit is run after ClockTimes has returned.
  return [k](ReplayRec& r) {
    uint32_t first = r.Clock.front();
    // Scales the distance from the first reading, which itself stays put, and drops the fraction:
    // with first 7000 and k 2.5, 7016 becomes 7040 and 7005 becomes 7012. The scaled distance must
    // fit 32 bits, which at k 1000 allows a game of up to 4294967 ms.
    for (uint32_t& t : r.Clock) t = first + uint32_t((t - first) * k);
  };
}

// The first pass's key changes without Enter: no game is set up.
void WithoutTheStartingKey(ReplayRec& r) {
  // KeyChanges is one flat list for the whole game, and each pass owns the next Changes entries of
  // it. The first pass's keys are thus the first ones in the list.
  uint8_t changes = r.Passes[0].Changes;
  for (uint8_t i = 0; i < changes; ++i)
    if (r.KeyChanges[i] == DIK_RETURN) {
      // The key and its count must go together; with only one of them changed, every later pass
      // would take its keys from one place off. Returning at once also keeps the loop from going
      // on over the shortened list. Without an Enter in the first pass the replay stays as it was.
      r.KeyChanges.erase(r.KeyChanges.begin() + i);
      --r.Passes[0].Changes;
      return;
    }
}

// The next game's passes glued after the game's end.
Edit GluedTo(const ReplayRec& next) {
  // Holds its own copy of the next game, so the edit does not depend on the caller's replay living
  // on.
  return [next](ReplayRec& r) {
    // The next game's first pass is left out, and so are its key changes below; keeping those
    // would shift the keys of all the glued passes.
    r.Passes.insert(r.Passes.end(), next.Passes.begin() + 1, next.Passes.end());
    r.Clock.insert(r.Clock.end(), next.Clock.begin(), next.Clock.end());
    size_t firstChanges = next.Passes[0].Changes;
    r.KeyChanges.insert(r.KeyChanges.end(), next.KeyChanges.begin() + long(firstChanges), next.KeyChanges.end());
    // The file then claims the second game's result, not that of the game it starts with.
    r.Figures = next.Figures;
  };
}

}  // namespace

ReplayRec Golden(const std::string& name) {
  ReplayRec replay;
  std::string reason;
  // Found through the source directory and not AppFolder, which the tests point at temporary
  // folders.
  DecodeReplay(ReadFile(std::string(SKYRATTLER_SOURCE_DIR) + "/tests/fixtures/replays/" + name + ".skyreplay"), replay,
               reason);
  return replay;
}

std::string Forged(const ReplayRec& genuine, const Edit& edit) {
  // Edits a copy, because one golden replay serves many forgeries.
  ReplayRec r = genuine;
  edit(r);
  // Encoding after the edit gives a well-formed file, so a refusal has to come from what the
  // replay says and not from damaged bytes.
  return EncodeReplay(r);
}

Edit StartWith(const std::function<void()>& change) {
  return [change](ReplayRec& r) {
    StartKind kind;
    std::string reason;
    // Loads the replay's start into the game's globals. The change has to come after this, or it
    // would be overwritten, and before KeepStartState, which reads the globals back.
    PutInTheStart(r, kind, reason);
    // Takes no replay: it sets globals such as Score or Screen. They stay changed afterwards, but
    // the next StartWith puts its own replay's start in first.
    change();
    KeptValues kept = KeepStartState();
    // Only the start state is replaced. Head fields such as Difficulty, Cheats and Figures keep
    // their values, so an edit that needs both to agree must set both.
    r.StartBytes = kept.Bytes;
    r.StartTexts = kept.Texts;
  };
}

std::vector<ForgeryRec> Forgeries() {
  // The two modern games differ in their names: modern_session_next has none and modern_window has
  // "zed" typed in. That gives one row for a name never typed and another for a name other than
  // the typed one.
  ReplayRec modern = Golden("modern_session_next"), named = Golden("modern_window");
  ReplayRec classic = Golden("classic_session"), classicAgain = Golden("classic_y"), next = Golden("classic_y_next");
  // Each row holds a file name, a description, the forged bytes and a piece of the expected
  // reason. The rows are built in order on each call, which matters because the StartWith edits
  // share the game's globals. The future date is reckoned from the clock at that moment, so its
  // bytes differ from run to run.
  return {
      {"modern-in-play", "a modern game already in play, its score at the top",
       Forged(modern, [](ReplayRec& r) {
         // StartWith returns an edit, which is called on r at once; this lets one forgery change
         // the start state and the head together.
         StartWith([] {
           Screen = ScreenModern;
           Score = INT32_MAX;
           ChopperFlying = true;
         })(r);
         // The head claims the same score as the doctored start, and INT32_MAX is the 2147483647
         // that the expected reason quotes.
         r.Figures.Score = INT32_MAX;
         r.PlayerName = "FORGED";
       }),
       "starts in the middle of a modern game (score 2147483647)"},
      {"insane-in-play", "an Insane game already in play at 31337",
       Forged(modern, [](ReplayRec& r) {
         // Set in the head as well as in the start below, so that the two agree and the refusal is
         // about the game in play, not about differing options.
         r.Difficulty = 3;
         StartWith([] {
           Difficulty = 3;
           Screen = ScreenModern;
           Score = 31337;
         })(r);
       }),
       "starts in the middle of a modern game (score 31337)"},
      {"classic-in-play", "a classic game already in play at 999999",
       Forged(classic, StartWith([] {
                // The game screen with ClassicOver false is what makes this a classic game in
                // play; the score alone would be a mere leftover.
                ClassicScreen = ClassicGameScreen;
                ClassicOver = false;
                ClassicScore = 999999;
              })),
       "starts in the middle of a classic game (score 999999)"},
      {"options-page", "a start on the options page", Forged(modern, StartWith([] { MenuCursor = 2; })),
       "does not start where a game begins"},
      {"mode-mismatch", "a classic game that says it is modern", Forged(classic, [](ReplayRec& r) { r.Mode = ReplayMode::Modern; }),
       "not that of the game it starts"},
      {"no-game-begun", "no game begun in the first pass", Forged(modern, WithoutTheStartingKey), "does not start a game"},
      {"impossible-leftover", "a start state no game leaves behind", Forged(modern, StartWith([] { BombCooldown = -5; })),
       "holds what no game leaves behind (BombCooldown)"},
      {"clocks-after", "the start's clocks after the game's", Forged(modern, StartWith([] { LastClockTick = ClockTick + 1; })),
       "clocks do not come before the game's"},
      {"stretched-2.5", "the clock stretched two and a half times", Forged(named, ClockTimes(2.5)), "runs ahead of a real display"},
      {"stretched-10", "the clock stretched ten times", Forged(modern, ClockTimes(10)), "runs ahead of a real display"},
      {"stretched-1000", "the clock stretched a thousand times", Forged(modern, ClockTimes(1000)), "runs ahead of a real display"},
      {"squeezed-0.5", "the clock squeezed to half", Forged(named, ClockTimes(0.5)), "lags behind a real display"},
      {"clock-backwards", "the clock run backwards", Forged(modern, [](ReplayRec& r) { r.Clock[r.Clock.size() / 2] -= 500; }),
       "the clock runs backwards"},
      {"name-never-typed", "a name never typed", Forged(modern, [](ReplayRec& r) { r.PlayerName = "HACKER"; }), "never typed"},
      {"name-not-typed", "another name than the one typed", Forged(named, [](ReplayRec& r) { r.PlayerName = "HACKER"; }),
       "never typed"},
      {"missing-pack", "a mission pack that is not there",
       Forged(modern, [](ReplayRec& r) {
         // The expected reason quotes neither the name nor the hash, so this row checks only that
         // the pack is not found.
         r.PackName = "<b>No such pack</b>";
         r.PackHash = 12345;
       }),
       "not one this verifier has"},
      {"invulnerable", "invulnerable", Forged(modern, [](ReplayRec& r) { r.Cheats |= ReplayCheatInvulnerable; }), "cheats used"},
      {"upgrade-crates", "upgrade crates only", Forged(modern, [](ReplayRec& r) { r.Cheats |= ReplayCheatUpgradeCratesOnly; }),
       "cheats used"},
      {"classic-score-key", "the classic score key unlocked", Forged(classic, [](ReplayRec& r) { r.Cheats |= ReplayCheatsUnlocked; }),
       "cheats used"},
      {"light-gravity", "lighter gravity", Forged(modern, [](ReplayRec& r) { r.Gravity = 0.25; }), "cheats used"},
      {"cheat-in-start-only", "the cheat set in the start state only", Forged(modern, StartWith([] { CheatInvulnerable = true; })),
       "the options differ from the game's start"},
      {"score-raised", "the score raised in the file", Forged(modern, [](ReplayRec& r) { r.Figures.Score += 50; }),
       "the figures in the file differ"},
      {"dated-future", "dated in the future", Forged(modern, [](ReplayRec& r) { r.Date = CalendarSeconds() + 10 * 86400; }),
       "would end after now"},
      {"dated-early", "dated before the game kept replays", Forged(modern, [](ReplayRec& r) { r.Date = 1700000000; }),
       "dated before the game kept replays"},
      {"unreleased-version", "from no released version", Forged(modern, [](ReplayRec& r) { r.GameVersion = "9.9"; }),
       "no released version"},
      {"other-rules", "other rules", Forged(modern, [](ReplayRec& r) { r.Rules ^= 1; }), "another rules identity"},
      {"next-game-glued", "the next game glued on after the play-again", Forged(classicAgain, GluedTo(next)),
       "goes on after the game's end"},
      {"not-ended", "a game that did not end", Forged(modern, [](ReplayRec& r) { r.Figures.Ended = false; }),
       "the game did not end"},
  };
}
