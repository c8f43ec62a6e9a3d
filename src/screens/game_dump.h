// The harness's JSON picture of the whole game at the end of a run, put
// together from every subsystem's part in a fixed order.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/statedump.h"

std::string DumpGameState();
void DumpShellState(JsonWriter& json);     // shell_dump.cpp
void DumpFrontEndState(JsonWriter& json);  // frontend_dump.cpp: menus, console, packs
// The high-score tables and the results screen's fade and name entry.
void DumpResultsState(JsonWriter& json);   // shell_dump.cpp

std::span<const DumpVariable> ShellDumpTable();
// The front end's two runs of variables, either side of the pack list.
std::span<const DumpVariable> MenuDumpTable();
std::span<const DumpVariable> PackDumpTable();
// The high-score tables one per difficulty, then the results screen.
std::span<const DumpVariable> HighScoreDumpTable();
std::span<const DumpVariable> ResultsDumpTable();
// Every table of the dump, for the checks that walk them all.
std::vector<std::span<const DumpVariable>> GameDumpTables();
