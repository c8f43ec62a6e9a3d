// The state a game starts from that NewGame does not set: the options, the
// cheats, the clocks' last steps, the menus, the high-score tables, the
// slots' leftover fields. A replay carries it so that it starts where the
// recorded game started.
#pragma once

#include <span>
#include <vector>

#include "core/statedump.h"

std::vector<std::span<const DumpVariable>> ReplayStartTables();
// The values of the start state's tables as the game holds them now, and
// put back.
KeptValues KeepStartState();
// False when the values do not fit the tables (another layout).
bool PutBackStartState(const KeptValues& kept);
