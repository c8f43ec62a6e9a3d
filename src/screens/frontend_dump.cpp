// The front end's part of the harness state dump: menu pages and cursor,
// the mission pack shown in the chooser, and the console.
#include "screens/game_dump.h"

#include "screens/console.h"
#include "screens/frontend.h"
#include "world/missions.h"

namespace {

constexpr DumpVariable kMenuVariables[] = {
    Variable("InOptionsMenu", InOptionsMenu),
    Variable("InStyleMenu", InStyleMenu),
    Variable("InPackMenu", InPackMenu),
    Variable("MenuCursor", MenuCursor),
    Variable("MenuMusicStarted", MenuMusicStarted),
    Variable("PackIndex", PackIndex),
    Variable("PackCount", PackCount),
};

constexpr DumpVariable kPackVariables[] = {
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

// Only the names the scan found, and never past the last slot.
DumpVariable PackList() {
  std::size_t found = PackCount < 0 ? 0 : PackCount > 256 ? 256 : std::size_t(PackCount);
  return Values("PackFiles", PackFiles, found);
}

}  // namespace

std::span<const DumpVariable> MenuDumpTable() { return kMenuVariables; }
std::span<const DumpVariable> PackDumpTable() { return kPackVariables; }

void DumpFrontEndState(JsonWriter& json) {
  WriteVariables(json, kMenuVariables);
  WriteVariable(json, PackList());
  WriteVariables(json, kPackVariables);
}
