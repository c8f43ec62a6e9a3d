// The tables of the start state: the state dump's own tables, less the
// shell's variables no game reads, and the one setting the dump leaves out.
#include "shell/replay_state.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "classic/classic_dump.h"
#include "core/state.h"
#include "forces/forces_dump.h"
#include "shell/statedump.h"
#include "world/world_dump.h"

namespace {

// What the shell's dump shows beside the game: the pass count, the quit
// request, the window's size, the sound device and the console's lines.
constexpr const char* kNotReadByAGame[] = {"QuitRequested", "PassNumber",     "ScreenWidth",
                                           "ScreenHeight",  "AudioAvailable", "ConsoleLines"};

bool ReadByAGame(const DumpVariable& v) {
  return std::none_of(std::begin(kNotReadByAGame), std::end(kNotReadByAGame),
                      [&v](const char* name) { return std::strcmp(name, v.Name) == 0; });
}

std::vector<DumpVariable> ShellStartVariables() {
  std::vector<DumpVariable> kept;
  std::span<const DumpVariable> shell = ShellDumpTable();
  std::copy_if(shell.begin(), shell.end(), std::back_inserter(kept), ReadByAGame);
  return kept;
}

// Steady messages change how the game's messages show; the dump leaves the
// setting out, a replay shows them as the player saw them.
constexpr DumpVariable kPlaySettings[] = {Variable("SteadyMessages", SteadyMessages)};

}  // namespace

std::vector<std::span<const DumpVariable>> ReplayStartTables() {
  static const std::vector<DumpVariable> shell = ShellStartVariables();
  return {shell,           kPlaySettings,        MenuDumpTable(),     PackDumpTable(), WorldDumpTable(),
          ForcesDumpTable(), HighScoreDumpTable(), ResultsDumpTable(), ClassicDumpTable()};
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
