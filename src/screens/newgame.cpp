// Setting up a new game: what every game starts from, and what it keeps
// from the last one (options, cheats, gravity, cooldown, cloud drift).
#include "screens/newgame.h"

#include "classic/classic.h"
#include "core/state.h"
#include "forces/crates.h"
#include "forces/popups.h"
#include "forces/soldiers.h"
#include "forces/tanks.h"
#include "platform/random.h"
#include "world/bombs.h"
#include "world/chopper.h"
#include "world/level.h"

// The random source is reseeded first: the level's theme and name are the
// only draws a new game makes, and they come straight after it.
void NewGame() {
  ++GamesBegun;
  ResetClassicMessage();
  ResetGameState();
  Randomize();
  ResetLevel();
  ResetClassic();
  ResetChopper();
  ResetBombs();
  ResetSoldiers();
  ResetTanks();
  ResetCrates();
  ResetPopups();
}

void TogglePause() {
  Paused = !Paused;
  PostMessage(Paused ? "Game Paused" : "Game Unpaused");
}
