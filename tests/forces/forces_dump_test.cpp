// The forces in the harness state dump: each record kind with every field
// under its own name and value, and the live counts.
#include "forces/forces_dump.h"
#include "forces_fixture.h"

namespace {

using ForcesDumpTest = ForcesTest;

// Each fragment is matched as one unbroken piece of the dump, so renaming, reordering or inserting
// a field fails the test even when the values are right.
TEST_F(ForcesDumpTest, EachRecordShowsEveryFieldUnderItsName) {
  // The fractions here are exact in binary, so they print as short decimals such as -1.5.
  Soldiers[3] = SoldierRec{true, -1.5, 640, 416, 96, 22.5f, 2.25, -3.75};
  // Slot 31 must be the array's last, since the tank fragment ends with the closing bracket;
  // likewise crate 0 must come first.
  Tanks[31] = TankRec{true, 2, 812.5f, 384, 3, 40, 64, true, -4.5, 1.25, 820, 380, 0.5f, 0.25f, 0.75f};
  Crates[0] = CrateRec{true, 2, 1033, 120};
  Popups[5] = PopupRec{1200, 290, 0.5f, true, true, "+50"};
  // Set by hand: 7 differs from the single soldier filled in, so a dump that counted active slots
  // would fail.
  LiveSoldiers = 7;
  LiveTanks = 1;
  JsonWriter json;
  json.BeginObject();
  DumpForcesState(json);
  json.EndObject();
  const std::string& out = json.Out;
  for (const char* record :
       {"{\n\"Active\":true,\n\"BounceVel\":-1.5,\n\"X\":640,\n\"Y\":416,\n\"FrameY\":96,\n\"Angle\":22.5,\n"
        "\"VelX\":2.25,\n\"VelY\":-3.75}",
        "{\n\"Active\":true,\n\"HitPoints\":2,\n\"X\":812.5,\n\"Y\":384,\n\"FrameX\":3,\n\"Height\":40,\n\"Width\":64,\n"
        "\"BulletActive\":true,\n\"BulletVelY\":-4.5,\n\"BulletVelX\":1.25,\n\"BulletX\":820,\n\"BulletY\":380,\n"
        "\"TintR\":0.5,\n\"TintG\":0.25,\n\"TintB\":0.75}]",
        "\"Crates\":[{\n\"Active\":true,\n\"Kind\":2,\n\"X\":1033,\n\"Y\":120}",
        "{\n\"X\":1200,\n\"Y\":290,\n\"Alpha\":0.5,\n\"FadingOut\":true,\n\"Active\":true,\n\"Text\":\"+50\"}",
        "\n\"LiveSoldiers\":7,\n\"LiveTanks\":1}"})
    EXPECT_NE(out.find(record), std::string::npos) << record;
}

}  // namespace
