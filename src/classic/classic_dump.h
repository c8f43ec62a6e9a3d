// The classic mode in the harness's state dump.
#pragma once

#include <span>

#include "core/statedump.h"

// The classic mode's variables and record arrays in their dump order.
std::span<const DumpVariable> ClassicDumpTable();
void DumpClassicState(JsonWriter& json);
