// The harness's JSON picture of the whole game at the end of a run, put
// together from every subsystem's part in a fixed order.
#pragma once

#include <string>

#include "core/statedump.h"

std::string DumpGameState();
void DumpShellState(StateJson& json);     // shell_dump.cpp
void DumpFrontEndState(StateJson& json);  // frontend_dump.cpp: menus, console, packs
// The high-score tables and the results screen's fade and name entry.
void DumpResultsState(StateJson& json);   // shell_dump.cpp
