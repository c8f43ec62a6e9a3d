// The classic part of the harness dump: every classic variable by its name
// and both slot arrays in full, with the record field names.
#include <gtest/gtest.h>

#include "classic_fixture.h"
#include "classic/classic_dump.h"

namespace {

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search resumes one character on, so overlapping matches would count too; a quoted key with
  // its colon cannot overlap itself.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

TEST_F(ClassicTest, DumpNamesEveryVariableAndSlot) {
  ClassicScore = 99950;
  ClassicOver = true;
  // 0.25 here and 1.5 below are exact in binary, so the expected text involves no rounding.
  ClassicBackRed = 0.25f;
  MessageText = "Red \"Level\"";
  ClassicBombs[3] = {true, 155, 105, 3, 2, 31, 1.5};
  ClassicSoldiers[255] = {true, -32, 355, 29};
  JsonWriter json;
  json.BeginObject();
  DumpClassicState(json);
  json.EndObject();
  const std::string& out = json.Out;
  // Entries not assigned above hold the state SetUp leaves, so a changed start value fails here
  // too.
  const char* scalars[] = {"\"ClassicScreen\":1",     "\"ClassicOver\":true",       "\"ClassicScore\":99950",
                           "\"ClassicMissed\":0",     "\"ClassicHits\":0",          "\"ClassicLiveSoldiers\":0",
                           "\"ClassicChopperX\":128", "\"ClassicChopperY\":56",     "\"ClassicChopperFacing\":85",
                           "\"ClassicChopperFrameY\":0", "\"ClassicBackRed\":0.25", "\"ClassicBackGreen\":0",
                           "\"ClassicBackBlue\":0",   "\"MessageText\":\"Red \\\"Level\\\"\"", "\"MessageAlpha\":0",
                           "\"MessageRising\":false"};
  for (const char* scalar : scalars) EXPECT_NE(out.find(scalar), std::string::npos) << scalar;
  EXPECT_EQ(CountOf(out, "\"HitsLeft\":"), 10u);
  EXPECT_EQ(CountOf(out, "\"VelY\":"), 10u);
  // Both record kinds have this field: 10 bombs plus 256 soldiers make 266, so free slots must be
  // written as well.
  EXPECT_EQ(CountOf(out, "\"Active\":"), 266u);
  EXPECT_NE(out.find("{\n\"Active\":true,\n\"X\":155,\n\"Y\":105,\n\"HitsLeft\":3,\n\"Age\":2,\n\"FrameY\":31,\n\"VelY\":1.5}"),
            std::string::npos);
  // The closing bracket makes this the last record of its array, which shows that slot 255 is
  // written and nothing follows it.
  EXPECT_NE(out.find("{\n\"Active\":true,\n\"X\":-32,\n\"Y\":355,\n\"FrameY\":29}]"), std::string::npos);
  EXPECT_EQ(out.back(), '}');
}
