/*
 * Chains ReadFile into ParseDump to turn a dump file into a JSON tree, and flattens one numeric
 * field across an array of records.
 */
#include "state_dump.h"

#include "test_support.h"

DumpValue ParseDump(const std::string& json) { return ParseJson(json); }

DumpValue ReadDump(const std::string& path) { return ParseDump(ReadFile(path)); }

std::vector<double> SlotValues(const DumpValue& records, const std::string& field) {
  std::vector<double> values;
  for (const DumpValue& record : records.Items) values.push_back(record[field].Value);
  return values;
}
