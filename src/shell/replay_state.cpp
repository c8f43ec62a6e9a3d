// The tables of the start state: the game-wide and shell variables a game
// reads, then the dump tables of the menus, world, forces, results and
// classic mode.
#include "shell/replay_state.h"

#include <string>

#include "classic/classic_dump.h"
#include "core/loop.h"
#include "core/state.h"
#include "forces/forces_dump.h"
#include "shell/console.h"
#include "shell/frontend.h"
#include "shell/highscore.h"
#include "shell/statedump.h"
#include "world/missions.h"
#include "world/world_dump.h"

namespace {

// The order here matters as much as the names: ReplayStartLayout hashes the entries one after
// another, so adding, removing, renaming, retyping or moving one gives another layout value. The
// values the variables hold play no part in it.
constexpr DumpVariable kStartVariables[] = {
    Variable("Screen", Screen),
    Variable("FrameToggle", FrameToggle),
    Variable("AnimTick", AnimTick),
    Variable("FlashTick", FlashTick),
    Variable("ClockTick", ClockTick),
    Variable("LastAnimTick", LastAnimTick),
    Variable("LastFlashTick", LastFlashTick),
    Variable("LastClockTick", LastClockTick),
    Variable("LoopIndex", LoopIndex),
    Variable("Difficulty", Difficulty),
    Variable("SoundEnabled", SoundEnabled),
    Variable("VoiceEnabled", VoiceEnabled),
    Variable("SteadyMessages", SteadyMessages),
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
    Variable("PackName", PackName),
    Variable("PackAuthor", PackAuthor),
    Variable("PackComments", PackComments),
    Variable("PackCompleted", PackCompleted),
    Variable("AboutPictureAlt", AboutPictureAlt),
    Variable("ConsoleOpen", ConsoleOpen),
    Variable("ConsoleClosing", ConsoleClosing),
    Variable("ConsoleInput", ConsoleInput),
    Variable("ConsoleBackPos", ConsoleBackPos),
    Variable("ConsoleTextPos", ConsoleTextPos),
};

}  // namespace

// The list is built anew on each call, with the game-wide and shell table first. The order of the
// tables is part of the layout hash too, so swapping two of them changes it even when no variable
// changed.
std::vector<std::span<const DumpVariable>> ReplayStartTables() {
  return {kStartVariables,  MenuDumpTable(),      WorldDumpTable(),   ForcesDumpTable(),
          HighScoreDumpTable(), ResultsDumpTable(), ClassicDumpTable()};
}

// 64-bit FNV-1a over the text of each table entry, started from the usual offset basis. What goes
// in are names, type numbers and counts, so two runs with different scores or options still agree.
uint64_t ReplayStartLayout() {
  uint64_t hash = 0xCBF29CE484222325ull;
  auto mix = [&hash](const std::string& text) {
    // The cast to uint8_t keeps a byte above 0x7f from being sign-extended where char is signed,
    // which would make the hash differ between platforms. The product wraps modulo 2^64, as FNV
    // intends.
    for (char c : text) hash = (hash ^ uint8_t(c)) * 0x100000001B3ull;
  };
  for (std::span<const DumpVariable> table : ReplayStartTables())
    for (const DumpVariable& v : table) {
      // A variable X with type number 3 and count 1 goes in as "X:3:1". The type is its
      // enumerator's number, so renumbering DumpType changes the layout as well.
      mix(std::string(v.Name) + ":" + std::to_string(int(v.Type)) + ":" + std::to_string(v.Count));
      // Fields follow their own variable directly, as name and type without a count; a variable
      // with no fields adds nothing here.
      for (const DumpField& f : v.Fields) mix(std::string(f.Name) + ":" + std::to_string(int(f.Type)));
    }
  return hash;
}
