// The ground forces, supplies and pop-ups in the harness's state dump.
#pragma once

#include <span>

#include "core/statedump.h"

// The forces' variables and record arrays in their dump order.
std::span<const DumpVariable> ForcesDumpTable();
void DumpForcesState(JsonWriter& json);
