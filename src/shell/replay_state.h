// The state a game starts from that NewGame does not set: the options, the
// cheats, the clocks' last steps, the menus, the high-score tables, the
// slots' leftover fields. A replay carries it so that it starts where the
// recorded game started.
#pragma once

#include <span>
#include <vector>

#include "core/statedump.h"

std::vector<std::span<const DumpVariable>> ReplayStartTables();
// A hash of the tables' names and types: the start state's layout.
uint64_t ReplayStartLayout();
