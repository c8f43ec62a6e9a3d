// Pop-ups: slots, the 82-frame fade in and out, the rise and the pause.
#include "forces_fixture.h"

using PopupsTest = ForcesTest;

// Drives AddPopup and DrawPopups, then checks the slots and the recorded draws. DrawPopups both
// draws a pop-up and advances it, in that order, so a recorded position is the one held before
// that call's move.
TEST_F(PopupsTest, ShowsForEightyTwoFramesRisingTwoPixelsEach) {
  ScrollX = 40;
  AddPopup("+50", 300, 200);
  int frames = 0;
  // The cap of 1000 makes a pop-up that never ends fail the count instead of hanging the test.
  while (Popups[0].Active && frames < 1000) {
    DrawPopups();
    frames++;
  }
  EXPECT_EQ(frames, 82);
  ASSERT_EQ(Drawn.size(), 82u);
  EXPECT_EQ(Drawn[0].Name, "+50");
  EXPECT_EQ(Drawn[0].X, 260);
  EXPECT_EQ(Drawn[0].Y, 200);
  EXPECT_EQ(Drawn[0].Colors[0], PackColor(1, 0, 0, 0));  // first frame fully transparent
  EXPECT_EQ(Drawn[41].Colors[0], PackColor(1, 0, 0, 1));
  EXPECT_EQ(Drawn[81].Y, 200 - 2 * 81);
  // The 82nd draw stood at 200 - 162 = 38; its own step of 2 leaves the slot at 36.
  EXPECT_EQ(Popups[0].Y, 200 - 164);
}

TEST_F(PopupsTest, TheThirtyThirdIsDropped) {
  for (int i = 0; i < 33; i++) AddPopup("#" + std::to_string(i), 10, 10);
  for (int i = 0; i < 32; i++) EXPECT_EQ(Popups[i].Text, "#" + std::to_string(i));
  DrawPopups();
  EXPECT_EQ(Drawn.size(), 32u);
}

TEST_F(PopupsTest, PausedPopupsVanishAndResumeWhereTheyWere) {
  AddPopup("FUEL UP", 100, 300);
  DrawPopups();
  Paused = true;
  DrawPopups();
  EXPECT_EQ(Drawn.size(), 1u);
  EXPECT_EQ(Popups[0].Y, 298);
  Paused = false;
  DrawPopups();
  ASSERT_EQ(Drawn.size(), 2u);
  EXPECT_EQ(Drawn[1].Y, 298);
}

TEST_F(PopupsTest, AFreedSlotIsReusedFirst) {
  AddPopup("a", 1, 1);
  AddPopup("b", 2, 2);
  Popups[0].Active = false;
  // Slots 0 and 2 are both free here, and the lower one must win.
  AddPopup("c", 3, 3);
  EXPECT_EQ(Popups[0].Text, "c");
  EXPECT_EQ(Popups[0].Alpha, 0);
  EXPECT_FALSE(Popups[0].FadingOut);
}
