// The whole state dump in its order, with the shell's and the game-wide
// variables, the high-score tables and the results screen.
#include "shell/statedump.h"

#include "classic/classic_dump.h"
#include "core/state.h"
#include "forces/forces_dump.h"
#include "graphics/display.h"
#include "log/log.h"
#include "shell/highscore.h"
#include "shell/modern.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "world/world_dump.h"

namespace {

// Index 0 of HighScores is left out, so positions shift by one: HighScores[1] comes out as element
// 0 of the JSON array and HighScores[3] as element 2. HighScoreReserved follows with the same
// shift, as three plain numbers in an array of its own.
void DumpHighScores(StateJson& json) {
  json.BeginArray("HighScores");
  for (int d = 1; d <= 3; d++) {
    json.BeginArray("");
    for (const HighScoreRow& row : HighScores[d]) {
      json.BeginObject();
      json.Text("Name", row.Name);
      json.Number("Score", row.Score);
      json.Number("Medal", row.Medal);
      json.EndObject();
    }
    json.EndArray();
  }
  json.EndArray();
  json.BeginArray("HighScoreReserved");
  for (int d = 1; d <= 3; d++) json.NumberValue(HighScoreReserved[d]);
  json.EndArray();
}

}  // namespace

// Adds its members to the object DumpGameState has already opened, so it must be called between
// that BeginObject and EndObject; it opens no object itself.
void DumpShellState(StateJson& json) {
  json.Number("Screen", Screen);
  json.Bool("QuitRequested", QuitRequested);
  json.Bool("FrameToggle", FrameToggle);
  json.Number("PassNumber", PassNumber);
  json.Number("AnimTick", AnimTick);
  json.Number("FlashTick", FlashTick);
  json.Number("ClockTick", ClockTick);
  // NewGame does not set the clocks' last steps, so these can hold values from before the current
  // game.
  json.Number("LastAnimTick", LastAnimTick);
  json.Number("LastFlashTick", LastFlashTick);
  json.Number("LastClockTick", LastClockTick);
  json.Number("LoopIndex", LoopIndex);
  json.Number("ScreenWidth", ScreenWidth);
  json.Number("ScreenHeight", ScreenHeight);

  json.Number("Difficulty", Difficulty);
  // After RunSilent has run, SoundEnabled and AudioAvailable are both false while VoiceEnabled
  // keeps the player's choice, so a true VoiceEnabled does not mean that speech could be heard.
  json.Bool("SoundEnabled", SoundEnabled);
  json.Bool("VoiceEnabled", VoiceEnabled);
  json.Bool("AudioAvailable", AudioAvailable);
  json.Number("Score", Score);
  json.Number("SoldiersMissed", SoldiersMissed);
  json.Number("Ammo", Ammo);
  json.Number("MaxAmmo", MaxAmmo);
  json.Number("Fuel", Fuel);
  json.Number("MaxFuel", MaxFuel);
  json.Number("SoldiersKilled", SoldiersKilled);
  json.Number("TanksKilled", TanksKilled);
  json.Number("CratesCaught", CratesCaught);
  json.Number("BombsDropped", BombsDropped);
  json.Number("BombsOnTarget", BombsOnTarget);
  json.Number("GameStyle", GameStyle);
  json.Bool("Paused", Paused);
  json.Bool("GameOver", GameOver);
  json.Bool("GetReadySoundPlayed", GetReadySoundPlayed);
  json.Number("Gravity", Gravity);
  json.Bool("CheatsUnlocked", CheatsUnlocked);
  json.Bool("CheatInvulnerable", CheatInvulnerable);
  json.Bool("CheatBounce", CheatBounce);
  json.Bool("CheatClassicPhysics", CheatClassicPhysics);
  json.Bool("CheatUpgradeCratesOnly", CheatUpgradeCratesOnly);
  json.Number("NewScoreRank", NewScoreRank);
  json.Bool("EnteringName", EnteringName);

  json.BeginArray("ConsoleLines");
  for (const std::string& line : ConsoleLines) json.TextValue(line);
  json.EndArray();
}

// NameBuffer is written as it stands, whether or not a name is being entered; EnteringName in
// DumpShellState tells which.
void DumpResultsState(StateJson& json) {
  DumpHighScores(json);
  json.Number("FadeAlpha", FadeAlpha);
  json.Bool("GameOverSoundPlayed", GameOverSoundPlayed);
  json.Text("NameBuffer", NameBuffer);
}

// The order of these calls is the order of the keys in the text, so moving one changes every dump
// even when the game's state is the same. Out is taken only after EndObject has closed the outer
// object.
std::string DumpGameState() {
  StateJson json;
  json.BeginObject();
  DumpShellState(json);
  DumpFrontEndState(json);
  DumpWorldState(json);
  DumpForcesState(json);
  DumpResultsState(json);
  DumpClassicState(json);
  json.EndObject();
  return json.Out + "\n";
}
