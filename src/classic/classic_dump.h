// The classic mode in the harness's state dump.
#pragma once

#include "core/statedump.h"

void DumpClassicState(StateJson& json);
