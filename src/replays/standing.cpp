// A modern game's figures are its results screen's; a classic game's its
// score line's. A game has ended once its results or its end show: a window
// closed while the name is typed ends it with the name as far as typed.
#include "replays/standing.h"

#include <cstring>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "screens/highscore.h"
#include "world/medals.h"

// Reads the live game variables, so it must be called before another game resets them. A classic
// game leaves tanks, crates, bombs and medal at 0, which lets SameFigures compare both modes
// alike.
ReplayFiguresRec CurrentFigures(ReplayMode mode) {
  ReplayFiguresRec f;
  if (mode == ReplayMode::Classic) {
    f.Ended = ClassicOver;
    f.Score = ClassicScore;
    f.SoldiersKilled = ClassicHits;
    f.SoldiersMissed = ClassicMissed;
    return f;
  }
  f.Ended = GameOver;
  f.Score = Score;
  f.SoldiersKilled = SoldiersKilled;
  f.TanksKilled = TanksKilled;
  f.CratesCaught = CratesCaught;
  f.BombsDropped = BombsDropped;
  f.BombsOnTarget = BombsOnTarget;
  f.SoldiersMissed = SoldiersMissed;
  // Worked out from the bomb counts at the time of the call, not read from a variable.
  f.Medal = MedalFor(BombsOnTarget, BombsDropped);
  return f;
}

// A figure added to ReplayFiguresRec must be added here as well, or a difference in it goes
// unnoticed.
bool SameFigures(const ReplayFiguresRec& a, const ReplayFiguresRec& b) {
  return a.Ended == b.Ended && a.Score == b.Score && a.SoldiersKilled == b.SoldiersKilled &&
         a.TanksKilled == b.TanksKilled && a.CratesCaught == b.CratesCaught && a.BombsDropped == b.BombsDropped &&
         a.BombsOnTarget == b.BombsOnTarget && a.SoldiersMissed == b.SoldiersMissed && a.Medal == b.Medal;
}

namespace {

struct CheatRec {
  const char* Variable;
  uint32_t Flag;
  // Points at the game's own variable, so each look sees the cheat as it is now.
  const bool* On;
};

// The names must match those in the start state's list, which looks up its cheat flags by them.
constexpr CheatRec kCheats[] = {
    {"CheatsUnlocked", ReplayCheatsUnlocked, &CheatsUnlocked},
    {"CheatInvulnerable", ReplayCheatInvulnerable, &CheatInvulnerable},
    {"CheatBounce", ReplayCheatBounce, &CheatBounce},
    {"CheatClassicPhysics", ReplayCheatClassicPhysics, &CheatClassicPhysics},
    {"CheatUpgradeCratesOnly", ReplayCheatUpgradeCratesOnly, &CheatUpgradeCratesOnly},
};

}  // namespace

std::string TypedName(ReplayMode mode) {
  // These bounds guard both indexes below: tables 1 to 3, rows 0 to 4. A rank outside them gives
  // an empty name.
  if (mode != ReplayMode::Modern || NewScoreRank < 0 || NewScoreRank > 4 || Difficulty < 1 || Difficulty > 3) return "";
  return TypedPart(HighScores[Difficulty][NewScoreRank].Name);
}

uint32_t CheatFlags() {
  // With the unlocked and bounce cheats on, this gives 1 | 4 = 5.
  uint32_t flags = 0;
  for (const CheatRec& cheat : kCheats)
    if (*cheat.On) flags |= cheat.Flag;
  return flags;
}

uint32_t CheatFlagNamed(const char* variable) {
  for (const CheatRec& cheat : kCheats)
    if (std::strcmp(cheat.Variable, variable) == 0) return cheat.Flag;
  return 0;
}

// The classic mode has several screens of its own under ScreenClassic, so both must match.
// ClassicOver is not asked, which is why the end display counts too.
bool GameReached(ReplayMode mode) {
  return mode == ReplayMode::Modern ? Screen == ScreenModern
                                    : Screen == ScreenClassic && ClassicScreen == ClassicGameScreen;
}
