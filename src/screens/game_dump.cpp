// The whole state dump in its order, with the shell's and the game-wide
// variables, the high-score tables and the results screen.
#include "screens/game_dump.h"

#include "classic/classic_dump.h"
#include "core/loop.h"
#include "core/state.h"
#include "forces/forces_dump.h"
#include "graphics/display.h"
#include "log/log.h"
#include "screens/highscore.h"
#include "screens/modern.h"
#include "sound/sound.h"
#include "world/world_dump.h"

namespace {

// Writes the game's state as one JSON object and also offers the tables behind it. The tables are
// fixed at compile time and tie a name to a variable, not to a value, so a dump shows what the
// variables hold when it is written. DumpGameState opens the object, lets each part add its
// members in turn and closes it. GameDumpTables lists the parts' tables in that same order for
// callers that want the variables and not the text.
constexpr DumpVariable kShellVariables[] = {
    Variable("Screen", Screen),
    Variable("QuitRequested", QuitRequested),
    Variable("FrameToggle", FrameToggle),
    Variable("PassNumber", PassNumber),
    Variable("AnimTick", AnimTick),
    Variable("FlashTick", FlashTick),
    Variable("ClockTick", ClockTick),
    Variable("LastAnimTick", LastAnimTick),
    Variable("LastFlashTick", LastFlashTick),
    Variable("LastClockTick", LastClockTick),
    Variable("LoopIndex", LoopIndex),
    Variable("ScreenWidth", ScreenWidth),
    Variable("ScreenHeight", ScreenHeight),

    Variable("Difficulty", Difficulty),
    Variable("SoundEnabled", SoundEnabled),
    Variable("VoiceEnabled", VoiceEnabled),
    Variable("AudioAvailable", AudioAvailable),
    Variable("Score", Score),
    Variable("SoldiersMissed", SoldiersMissed),
    Variable("Ammo", Ammo),
    Variable("MaxAmmo", MaxAmmo),
    Variable("Fuel", Fuel),
    Variable("MaxFuel", MaxFuel),
    Variable("SoldiersKilled", SoldiersKilled),
    Variable("TanksKilled", TanksKilled),
    Variable("CratesCaught", CratesCaught),
    Variable("BombsDropped", BombsDropped),
    Variable("BombsOnTarget", BombsOnTarget),
    Variable("GameStyle", GameStyle),
    Variable("Paused", Paused),
    Variable("GameOver", GameOver),
    Variable("GetReadySoundPlayed", GetReadySoundPlayed),
    Variable("Gravity", Gravity),
    Variable("CheatsUnlocked", CheatsUnlocked),
    Variable("CheatInvulnerable", CheatInvulnerable),
    Variable("CheatBounce", CheatBounce),
    Variable("CheatClassicPhysics", CheatClassicPhysics),
    Variable("CheatUpgradeCratesOnly", CheatUpgradeCratesOnly),
    Variable("NewScoreRank", NewScoreRank),
    Variable("EnteringName", EnteringName),

    Values("ConsoleLines", ConsoleLines),
};

// One list of fields serves the tables of all three difficulties, so a field added here appears in
// each of them.
constexpr DumpField kHighScoreRowFields[] = {
    Field<&HighScoreRow::Name>("Name"),
    Field<&HighScoreRow::Score>("Score"),
    Field<&HighScoreRow::Medal>("Medal"),
};

// Difficulties 1 to 3; slot 0 of each table is never used.
constexpr DumpVariable kHighScoreTables[] = {
    Records("", HighScores[1], kHighScoreRowFields),
    Records("", HighScores[2], kHighScoreRowFields),
    Records("", HighScores[3], kHighScoreRowFields),
};

// HighScoreReserved is taken from slot 1 on, three values long, so the dump holds slots 1 to 3 and
// its first value belongs to slot 1.
constexpr DumpVariable kResultsVariables[] = {
    Values("HighScoreReserved", &HighScoreReserved[1], 3),
    Variable("FadeAlpha", FadeAlpha),
    Variable("GameOverSoundPlayed", GameOverSoundPlayed),
    Variable("NameBuffer", NameBuffer),
};

}  // namespace

// The spans only point at the tables above, which last as long as the program, so a caller may
// keep them.
std::span<const DumpVariable> ShellDumpTable() { return kShellVariables; }
std::span<const DumpVariable> HighScoreDumpTable() { return kHighScoreTables; }
std::span<const DumpVariable> ResultsDumpTable() { return kResultsVariables; }

// PackFiles is in neither of the front end's two tables, because its length depends on PackCount
// at run time; DumpFrontEndState writes it separately.
std::vector<std::span<const DumpVariable>> GameDumpTables() {
  return {ShellDumpTable(),  MenuDumpTable(),      PackDumpTable(),    WorldDumpTable(),
          ForcesDumpTable(), HighScoreDumpTable(), ResultsDumpTable(), ClassicDumpTable()};
}

void DumpShellState(JsonWriter& json) { WriteVariables(json, kShellVariables); }

void DumpResultsState(JsonWriter& json) {
  // The three tables have empty names because they become elements of this array, where JSON has
  // no member names. The first element is difficulty 1.
  json.BeginArray("HighScores");
  WriteVariables(json, kHighScoreTables);
  json.EndArray();
  WriteVariables(json, kResultsVariables);
}

std::string DumpGameState() {
  JsonWriter json;
  // The parts write bare members into the object opened here, so their calls must stay between
  // BeginObject and EndObject. Their order is the order of the output, and moving one changes the
  // text even when the state is the same.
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
