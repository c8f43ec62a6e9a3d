// The ground forces, supplies and pop-ups in the harness's state dump.
#pragma once

#include "core/statedump.h"

void DumpForcesState(StateJson& json);
