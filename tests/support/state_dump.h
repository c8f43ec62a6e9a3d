// The harness's state dump read back for tests: one small JSON reader, so
// every test looks fields up by name instead of searching the text.
#pragma once

#include <limits>
#include <map>
#include <string>
#include <vector>

struct DumpValue {
  enum Kind { Missing, Null, Bool, Number, Text, Array, Object } What = Missing;
  bool Flag = false;
  // NaN unless this is a number, so a missing field equals no value.
  double Value = std::numeric_limits<double>::quiet_NaN();
  std::string Chars;
  std::vector<DumpValue> Items;
  std::map<std::string, DumpValue> Fields;

  // A member by name; a Missing value when there is none (or this is no object).
  const DumpValue& operator[](const std::string& name) const;
  // An array item; Missing beyond the end.
  const DumpValue& operator[](size_t index) const;
  bool Present() const { return What != Missing; }
};

// Parses JSON text; a Missing value when it is not valid JSON.
DumpValue ParseDump(const std::string& json);
// Reads and parses a dump file.
DumpValue ReadDump(const std::string& path);
// One field of every item of an array of records, in slot order.
std::vector<double> SlotValues(const DumpValue& records, const std::string& field);
