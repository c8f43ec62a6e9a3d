// The player's side of the modern game in the harness's state dump.
#pragma once

#include "core/statedump.h"

void DumpWorldState(StateJson& json);
