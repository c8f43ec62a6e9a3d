// The tables of the start state: the state dump's own tables, less the
// shell's variables no game reads, and the one setting the dump leaves out.
#include "replays/start_state.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "classic/classic_dump.h"
#include "core/state.h"
#include "forces/forces_dump.h"
#include "screens/game_dump.h"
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

KeptValues KeepStartState() {
  KeptValues all;
  for (std::span<const DumpVariable> table : ReplayStartTables()) {
    KeptValues part = KeepVariables(table);
    all.Bytes.insert(all.Bytes.end(), part.Bytes.begin(), part.Bytes.end());
    all.Texts.insert(all.Texts.end(), part.Texts.begin(), part.Texts.end());
  }
  return all;
}

bool PutBackStartState(const KeptValues& kept) {
  KeptValues layout = KeepStartState();
  if (kept.Bytes.size() != layout.Bytes.size() || kept.Texts.size() != layout.Texts.size()) return false;
  size_t byte = 0, text = 0;
  for (std::span<const DumpVariable> table : ReplayStartTables()) {
    KeptValues part = KeepVariables(table);
    std::copy_n(kept.Bytes.begin() + byte, part.Bytes.size(), part.Bytes.begin());
    std::copy_n(kept.Texts.begin() + text, part.Texts.size(), part.Texts.begin());
    byte += part.Bytes.size();
    text += part.Texts.size();
    PutBackVariables(part, table);
  }
  return true;
}
