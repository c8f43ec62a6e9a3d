// The head-up display: messages, band, gauges, minimap and level name.
#include "world/hud.h"
#include "world_fixture.h"

namespace {

// Sets score, stock, flight and map state in the world's globals, calls DrawHud, and inspects the
// list of recorded draws. Items are recognised by their fixed screen positions, so a layout change
// breaks the lookups as well as the checks. The list grows with each draw, which is why tests that
// draw repeatedly clear it in between. Map dots for soldiers, tanks and crates must be handed over
// by the Mark functions before DrawHud, which uses them for that one frame.
class HudTest : public WorldTest {
 protected:
  const DrawRecord* TextAt(int32_t x, int32_t y) const {
    for (const DrawRecord& r : drawn)
      if (r.What == DrawRecord::Text && r.X == x && r.Y == y) return &r;
    return nullptr;
  }
  std::string TextShownAt(int32_t x, int32_t y) const {
    const DrawRecord* r = TextAt(x, y);
    // A placeholder instead of a null dereference lets a missing text fail as an ordinary
    // comparison.
    return r ? r->Name : "<none>";
  }
  // The rectangles drawn at a place, in order.
  std::vector<DrawRecord> RectsAt(int32_t x, int32_t y) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : drawn)
      if (r.What == DrawRecord::ColorRect && r.X == x && r.Y == y) out.push_back(r);
    return out;
  }
  // Map dots drawn after the minimap box.
  std::vector<DrawRecord> MapDots() const {
    std::vector<DrawRecord> out;
    bool afterBox = false;
    for (const DrawRecord& r : drawn) {
      if (r.What != DrawRecord::ColorRect) continue;
      // The test for the box comes after this line, so the box itself is not counted as a dot. The
      // helper relies on dots being the last rectangles drawn.
      if (afterBox) out.push_back(r);
      if (r.X == 320 && r.Y == 20 && r.Width == 313) afterBox = true;
    }
    return out;
  }
};

TEST_F(HudTest, MinimapScale) {
  struct Case {
    int32_t world, mapX, mapY;
  } cases[] = {{2432, 624, 222}, {0, 320, 20}, {96, 332, 28}, {384, 368, 52}, {4, 320, 20}, {12, 322, 21}};
  // X is 320 + world / 8 rounded half to even, so 4 gives 320.5 and then 320. Y is 20 + world / 12
  // with the fraction dropped, so 2432 gives 222.67 and then 222.
  for (const Case& c : cases) {
    EXPECT_EQ(MinimapX(c.world), c.mapX) << c.world;
    EXPECT_EQ(MinimapY(c.world), c.mapY) << c.world;
  }
  EXPECT_EQ(MinimapX(20), 322);  // 322.5 goes to the even 322
  EXPECT_EQ(MinimapX(28), 324);  // 323.5 goes to the even 324
}

TEST_F(HudTest, GaugeWidthsAndPercentages) {
  struct Case {
    int16_t value, capacity;
    int32_t width;
    const char* percent;
  } cases[] = {{100, 100, 175, "100%"}, {1, 100, 2, "1%"},   {0, 100, 0, "0%"},
               {45, 60, 131, "75%"},    {29, 100, 51, "29%"}, {29, 50, 102, "58%"},
               {-2, 50, 0, "0%"}};
  for (const Case& c : cases) {
    drawn.clear();
    Ammo = c.value;
    MaxAmmo = c.capacity;
    Fuel = c.value;
    MaxFuel = c.capacity;
    DrawHud();
    // The ammo bar lies at Y 40 and the fuel bar at 58. Each is a full-width red rectangle with
    // the green share drawn over it, so the order of the two matters.
    for (int16_t y : {40, 58}) {
      auto rects = RectsAt(49, y);
      ASSERT_EQ(rects.size(), 2u);
      EXPECT_EQ(rects[0].Width, 175);
      EXPECT_EQ(rects[0].Colors[1], PackColor(0.65f, 0, 0, 1));
      EXPECT_EQ(rects[0].Colors[0], PackColor(0.4f, 0, 0, 1));
      EXPECT_EQ(rects[1].Width, c.width) << c.value << "/" << c.capacity;
      EXPECT_EQ(rects[1].Colors[1], PackColor(0, 0.65f, 0, 1));
      EXPECT_EQ(rects[1].Colors[0], PackColor(0, 0.4f, 0, 1));
    }
    EXPECT_EQ(TextShownAt(230, 39), c.percent);
    EXPECT_EQ(TextShownAt(230, 57), c.percent);
  }
}

TEST_F(HudTest, EmptyCapacityShowsAnEmptyGauge) {
  // A capacity of 0 must not reach the division for the share.
  MaxAmmo = 0;
  Ammo = 0;
  DrawHud();
  EXPECT_EQ(RectsAt(49, 40).at(1).Width, 0);
  EXPECT_EQ(TextShownAt(230, 39), "0%");
}

TEST_F(HudTest, BandTextsAndStars) {
  Score = 1234;
  SoldiersMissed = 3;
  DrawHud();
  EXPECT_EQ(TextShownAt(5, 5), "MISS: ");
  EXPECT_EQ(TextShownAt(5, 22), "SCORE: 1234");
  EXPECT_EQ(TextShownAt(5, 39), "AMMO: ");
  EXPECT_EQ(TextShownAt(5, 57), "FUEL: ");
  EXPECT_EQ(TextShownAt(318, 5), "MAP");
  auto stars = Drawn(DrawRecord::Sprite, "missstar");
  // The count fits ten places 18 apart, from 30 + 18 = 48 to 30 + 180 = 210, plus one white star
  // for each of the three misses.
  ASSERT_EQ(stars.size(), 13u);
  int white = 0;
  for (const DrawRecord& star : stars) {
    EXPECT_EQ(star.Y, 3);
    EXPECT_EQ(star.Width, 16);
    EXPECT_FALSE(star.SheetMode);
    if (star.Red == 1.0f) {
      ++white;
      // The third place is at 84, so the white stars fill up from the left.
      EXPECT_LE(star.X, 30 + 18 * 3);
    }
  }
  EXPECT_EQ(white, 3);
  EXPECT_EQ(stars.front().X, 48);
  EXPECT_EQ(stars.back().X, 210);
}

TEST_F(HudTest, DrawOrderPutsTheBandUnderItsContents) {
  // In flight the get-ready message is absent, so the level name is the last thing drawn.
  ChopperFlying = true;
  DrawHud();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].What, DrawRecord::ColorRect);
  EXPECT_EQ(drawn[0].Width, 640);
  EXPECT_EQ(drawn[0].Height, 82);
  EXPECT_EQ(drawn[0].Colors[1], PackColor(0, 0, 0, 0.88f));
  EXPECT_EQ(drawn[1].Name, "missstar");
  EXPECT_EQ(drawn.back().What, DrawRecord::Text);
  EXPECT_EQ(drawn.back().Name, LevelName());
}

TEST_F(HudTest, LevelNameEndsNearTheRightEdge) {
  struct Case {
    int16_t theme, adjective, noun;
    int32_t x;
  } cases[] = {{1, 1, 1, 478}, {1, 3, 2, 558}, {0, 0, 0, 526}};
  for (const Case& c : cases) {
    drawn.clear();
    LevelTheme = c.theme;
    LevelAdjectiveIndex = c.adjective;
    LevelNounIndex = c.noun;
    DrawHud();
    // The start X varies with the chosen name while Y stays 5; comparing with LevelName() keeps
    // the wording out of the test.
    EXPECT_EQ(TextShownAt(c.x, 5), LevelName());
  }
}

TEST_F(HudTest, GetReadyBlinksDuringTakeOffAndItsSoundIsMarkedOnce) {
  struct Case {
    bool flying, toggle, shown;
  } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    drawn.clear();
    ChopperFlying = c.flying;
    FrameToggle = c.toggle;
    GetReadySoundPlayed = false;
    DrawHud();
    EXPECT_EQ(TextShownAt(200, 220) == "Get Ready!", c.shown);
    // The mark depends on take-off alone: it is set even on a blink frame that hides the text, as
    // in the second row.
    EXPECT_EQ(GetReadySoundPlayed, !c.flying);
  }
}

TEST_F(HudTest, GetReadyVoicePlaysOncePerGame) {
  int32_t before = SoundStartCount(9);
  for (int frame = 0; frame < 5; ++frame) {
    FrameToggle = !FrameToggle;
    DrawHud();
  }
  EXPECT_EQ(SoundStartCount(9), before + 1);
  // Even with the mark cleared, a chopper in flight must not start the voice again.
  GetReadySoundPlayed = false;
  ChopperFlying = true;
  DrawHud();
  EXPECT_EQ(SoundStartCount(9), before + 1);
}

TEST_F(HudTest, PausedBlinksAndHidesTheForcesButNotTheChopper) {
  Soldiers[0] = SoldierRec{};
  Soldiers[0].Active = true;
  Soldiers[0].X = 800;
  Soldiers[0].Y = 430;
  for (bool toggle : {true, false}) {
    drawn.clear();
    ChopperFlying = true;
    Paused = true;
    FrameToggle = toggle;
    // The soldier is handed over as usual, so the single red dot found below shows that the pause
    // hides him and leaves the chopper.
    MarkSoldiersOnMap();
    DrawHud();
    EXPECT_EQ(TextShownAt(220, 220) == "Paused", toggle);
    auto dots = MapDots();
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].Colors[1], PackColor(1, 0, 0, 1));
  }
}

TEST_F(HudTest, SteadyMessagesShowOnEveryFrame) {
  SteadyMessages = true;
  for (bool toggle : {true, false}) {
    drawn.clear();
    ChopperFlying = false;
    Paused = false;
    FrameToggle = toggle;
    DrawHud();
    EXPECT_EQ(TextShownAt(200, 220), "Get Ready!") << toggle;
    drawn.clear();
    ChopperFlying = true;
    Paused = true;
    DrawHud();
    EXPECT_EQ(TextShownAt(220, 220), "Paused") << toggle;
  }
  SteadyMessages = false;
  Paused = false;
}

TEST_F(HudTest, MapDotRules) {
  ChopperFlying = true;
  ChopperX = 0;
  ChopperY = 96;
  Soldiers[0].Active = true;
  Soldiers[0].X = 800;
  Soldiers[0].Y = 430;
  Soldiers[1].Active = true;
  // Positions off the strip give no dot: -20 here and -1 and 2560 for the tanks, while 2559.5
  // still counts and lands at map X 640.
  Soldiers[1].X = -20;
  Soldiers[2].Active = false;
  Soldiers[2].X = 500;
  Tanks[0].Active = true;
  Tanks[0].X = -1.0f;
  Tanks[1].Active = true;
  Tanks[1].X = 2559.5f;
  Tanks[1].Y = 416;
  Tanks[2].Active = true;
  Tanks[2].X = 2560;
  const int16_t kinds[] = {0, 1, 2, 3};
  // Kinds 0 to 2 each have a colour; kind 3, at X 300, gets no dot. The crate at X 100 maps to
  // 332.5 and so to the even 332.
  for (int i = 0; i < 4; ++i) Crates[i] = CrateRec{true, kinds[i], static_cast<int16_t>(100 * i), 200};
  MarkSoldiersOnMap();
  MarkTanksOnMap();
  MarkCratesOnMap();
  DrawHud();
  auto dots = MapDots();
  struct Dot {
    int32_t x, y, size;
    PackedColor color;
  } want[] = {{320, 28, 2, PackColor(1, 0, 0, 1)},  {420, 55, 2, PackColor(0, 1, 0, 1)},
              {640, 54, 4, PackColor(0, 0, 1, 1)},  {320, 36, 2, PackColor(0, 1, 1, 1)},
              {332, 36, 2, PackColor(1, 0, 1, 1)},  {345, 36, 2, PackColor(1, 1, 0, 1)}};
  // Stopping on a wrong count keeps the loop below from reading past the end of want.
  ASSERT_EQ(dots.size(), std::size(want));
  for (size_t i = 0; i < dots.size(); ++i) {
    EXPECT_EQ(dots[i].X, want[i].x) << i;
    EXPECT_EQ(dots[i].Y, want[i].y) << i;
    EXPECT_EQ(dots[i].Width, want[i].size) << i;
    EXPECT_EQ(dots[i].Height, want[i].size) << i;
    EXPECT_EQ(dots[i].Colors[1], want[i].color) << i;
  }
  // The handed-over dots are one frame's: the next frame starts without them.
  drawn.clear();
  DrawHud();
  // The remaining dot is the chopper's, which DrawHud adds without a Mark call.
  EXPECT_EQ(MapDots().size(), 1u);
}

TEST_F(HudTest, InvulnerabilityRefillsAndWipesTheMisses) {
  CheatInvulnerable = true;
  MaxAmmo = 120;
  Ammo = 3;
  MaxFuel = 70;
  Fuel = 1;
  SoldiersMissed = 9;
  // DrawHud changes the stock here as well as drawing it, and does so before the gauges and stars
  // are drawn, so this same frame already shows 100% and no white star.
  DrawHud();
  EXPECT_EQ(Ammo, 120);
  EXPECT_EQ(Fuel, 70);
  EXPECT_EQ(SoldiersMissed, 0);
  for (const DrawRecord& star : Drawn(DrawRecord::Sprite, "missstar")) EXPECT_EQ(star.Red, 0.0f);
  EXPECT_EQ(TextShownAt(230, 39), "100%");
}

}  // namespace
