// The player's side of the modern game in the harness's state dump.
#pragma once

#include <span>

#include "core/statedump.h"

// The world's variables and record arrays in their dump order.
std::span<const DumpVariable> WorldDumpTable();
void DumpWorldState(JsonWriter& json);
