// The harness's state dump read back for tests, by the game's own JSON
// reader, so every test looks fields up by name instead of searching text.
#pragma once

#include <string>
#include <vector>

#include "core/json.h"

using DumpValue = JsonValue;

// Parses JSON text; a Missing value when it is not valid JSON.
DumpValue ParseDump(const std::string& json);
// Reads and parses a dump file.
DumpValue ReadDump(const std::string& path);
// One field of every item of an array of records, in slot order.
std::vector<double> SlotValues(const DumpValue& records, const std::string& field);
