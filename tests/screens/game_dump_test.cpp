// The harness's state dump as a whole: every member of every record kind
// is in its table, and a short flight dumps exactly as it always has.
//
// The expected dump of the flight is tests/fixtures/short_flight_state.json.
// When a change to the dump is meant (a new field, say), run the suite once,
// read the difference between that file and the short_flight_state.json the
// failing run leaves in the build folder, and copy it over the fixture.
#include <gtest/gtest.h>

#include <string>

#include "screens/game_dump.h"
#include "test_support.h"

namespace {

// The dump with each run of identical records written once, followed by
// "*count": the empty slots make up most of a dump.
std::string SqueezeRepeats(const std::string& dump) {
  std::string out;
  size_t at = 0;
  while (at < dump.size()) {
    size_t close = dump[at] == '{' ? dump.find('}', at) : std::string::npos;
    bool flat = close != std::string::npos && dump.find('{', at + 1) > close;
    if (!flat) {
      out += dump[at++];
      continue;
    }
    std::string record = dump.substr(at, close + 1 - at);
    int count = 1;
    at = close + 1;
    while (dump.compare(at, record.size() + 1, "," + record) == 0) {
      at += record.size() + 1;
      ++count;
    }
    out += record;
    if (count > 1) out += "*" + std::to_string(count);
  }
  return out;
}

// The first line where two dumps part, with its number, or "" when none.
std::string FirstDifference(const std::string& got, const std::string& want) {
  size_t line = 1, start = 0;
  for (size_t i = 0; i < got.size() && i < want.size() && got[i] == want[i]; ++i)
    if (got[i] == '\n') ++line, start = i + 1;
  if (got == want) return "";
  auto lineAt = [start](const std::string& text) { return text.substr(start, text.find('\n', start) - start); };
  return "line " + std::to_string(line) + ": got " + lineAt(got) + ", expected " + lineAt(want);
}

std::string Names(std::span<const DumpField> fields) {
  std::string names;
  for (const DumpField& field : fields) names += std::string(names.empty() ? "" : ", ") + field.Name;
  return names;
}

}  // namespace

TEST(StateDump, EveryRecordTableListsEveryMemberOfItsRecord) {
  for (std::span<const DumpVariable> table : GameDumpTables()) {
    for (const DumpVariable& variable : table) {
      if (variable.Type != DumpType::Records) continue;
      EXPECT_EQ(variable.Fields.size(), variable.RecordMembers) << "\"" << variable.Name << "\" lists " << Names(variable.Fields);
    }
  }
}

TEST(StateDump, RepeatedRecordsAreSqueezedOnlyWhenIdentical) {
  EXPECT_EQ(SqueezeRepeats("{\"a\":[{\"X\":1},{\"X\":1},{\"X\":2},{\"X\":1}]}"), "{\"a\":[{\"X\":1}*2,{\"X\":2},{\"X\":1}]}");
}

TEST(StateDump, AShortFlightDumpsAsItAlwaysHas) {
  std::string folder = MakeTempFolder("short-flight");
  ASSERT_TRUE(CopyGameArchives(folder));
  // Modern mode at once (no packs), a climb to the right and two bombs, one
  // still falling at the end.
  GameRun run = RunScript(folder,
                          "10 RETURN down\n12 RETURN up\n60 UP down\n100 RIGHT down\n140 UP up\n150 SPACE down\n"
                          "152 SPACE up\n260 RIGHT up\n390 SPACE down\n392 SPACE up\n",
                          400);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  std::string dump = SqueezeRepeats(ReadFile(folder + "state.json"));
  std::string expected = ReadFile(std::string(SKYRATTLER_SOURCE_DIR) + "/tests/fixtures/short_flight_state.json");
  if (dump != expected) WriteFile(std::string(SKYRATTLER_BUILD_DIR) + "/short_flight_state.json", dump);
  EXPECT_EQ(FirstDifference(dump, expected), "") << "the new dump is in the build folder as short_flight_state.json";
}
