// Setting up a new game: what every game starts from, and what it keeps
// from the last one (options, cheats, gravity, cooldown, cloud drift).
#include "screens/newgame.h"

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "forces/crates.h"
#include "forces/popups.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"
#include "platform/random.h"
#include "screens/helpscreen.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"

void ResetGameModules() {
  ResetClassicMessage();
  ResetGameState();
  ResetClassic();
  ResetChopper();
  ResetBombs();
  ResetSoldiers();
  ResetTanks();
  ResetCrates();
  ResetPopups();
}

// The reseed reads the clock, and the level's theme and name are drawn
// straight after it: the only readings and draws a new game makes. No
// module's reset reads the clock or the random source, so both come after.
void NewGame() {
  ++GamesBegun;
  ResetGameModules();
  Randomize();
  ResetLevel();
}

bool GameInFlight() {
  if (Paused || HelpOpen) return false;
  return (Screen == ScreenModern && !GameOver) ||
         (Screen == ScreenClassic && ClassicScreen == ClassicGameScreen && !ClassicOver);
}

void TogglePause() {
  Paused = !Paused;
  PostMessage(Paused ? "Game Paused" : "Game Unpaused");
}
