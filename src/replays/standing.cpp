// A modern game's figures are its results screen's; a classic game's its
// score line's. A game has ended once its results or its end show: a window
// closed while the name is typed ends it with the name as far as typed.
#include "replays/standing.h"

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "screens/highscore.h"
#include "world/medals.h"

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
  f.Medal = MedalFor(BombsOnTarget, BombsDropped);
  return f;
}

bool SameFigures(const ReplayFiguresRec& a, const ReplayFiguresRec& b) {
  return a.Ended == b.Ended && a.Score == b.Score && a.SoldiersKilled == b.SoldiersKilled &&
         a.TanksKilled == b.TanksKilled && a.CratesCaught == b.CratesCaught && a.BombsDropped == b.BombsDropped &&
         a.BombsOnTarget == b.BombsOnTarget && a.SoldiersMissed == b.SoldiersMissed && a.Medal == b.Medal;
}

uint32_t CheatFlags() {
  return (CheatsUnlocked ? ReplayCheatsUnlocked : 0) | (CheatInvulnerable ? ReplayCheatInvulnerable : 0) |
         (CheatBounce ? ReplayCheatBounce : 0) | (CheatClassicPhysics ? ReplayCheatClassicPhysics : 0) |
         (CheatUpgradeCratesOnly ? ReplayCheatUpgradeCratesOnly : 0);
}

bool GameReached(ReplayMode mode) {
  return mode == ReplayMode::Modern ? Screen == ScreenModern
                                    : Screen == ScreenClassic && ClassicScreen == ClassicGameScreen;
}
