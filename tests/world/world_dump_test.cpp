// The world's variables in the harness state dump.
#include "world/world_dump.h"
#include "world_fixture.h"

namespace {

using WorldDumpTest = WorldTest;

// The search resumes one character after each match, so overlapping ones count too: "aa" is found
// twice in "aaa". An empty text gives 0.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(WorldDumpTest, NamesEveryVariableAndEverySlot) {
  ChopperVelY = -0.2;
  ChopperFlying = true;
  CloudDrift = 399;
  // The third bomb slot and the last blast slot are filled, so the dump must reach past the first
  // slot and up to the end.
  Bombs[2] = BombRec{true, 1033, 248, 1.5, 32};
  Blasts[15] = BlastRec{true, 1329, 384, 448};
  JsonWriter json;
  json.BeginObject();
  DumpWorldState(json);
  json.EndObject();
  const std::string& out = json.Out;
  for (const char* key : {"\"ScrollX\":0", "\"CloudDrift\":399", "\"LevelTheme\":0", "\"LevelAdjectiveIndex\":",
                          "\"LevelNounIndex\":", "\"ChopperX\":1231", "\"ChopperY\":384", "\"ChopperVelX\":0",
                          "\"ChopperVelY\":-0.2", "\"ChopperFlying\":true", "\"ChopperFacing\":0",
                          "\"ChopperFrameY\":0", "\"BombCooldown\":0", "\"BombTexture\":\"bomb\""})
    EXPECT_NE(out.find(key), std::string::npos) << key;
  // The opening quote in the searched text keeps "ChopperVelY" out of the count, leaving one VelY
  // per bomb slot, idle ones included.
  EXPECT_EQ(Count(out, "\"VelY\":"), 16u);
  EXPECT_EQ(Count(out, "\"FrameX\":"), 16u);
  EXPECT_NE(out.find("{\n\"Active\":true,\n\"X\":1033,\n\"Y\":248,\n\"VelY\":1.5,\n\"Size\":32}"), std::string::npos)
      << out;
  // The closing bracket after the record proves that slot 15 ends its array.
  EXPECT_NE(out.find("{\n\"Active\":true,\n\"X\":1329,\n\"Y\":384,\n\"FrameX\":448}]"), std::string::npos);
}

}  // namespace
