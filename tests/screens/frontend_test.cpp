// The menu pages: cursor rules, Enter actions, and what each page draws.
#include <cmath>

#include "platform/system.h"

#include "frontend_fixture.h"

namespace {

enum class Page { Main, Options, Style, Packs };

// The pages are told apart by three flags. The pack page lies inside the style page, so it sets
// both InStyleMenu and InPackMenu; the main menu is the state with none set.
void ShowPage(Page page) {
  InOptionsMenu = page == Page::Options;
  InStyleMenu = page == Page::Style || page == Page::Packs;
  InPackMenu = page == Page::Packs;
}

// Up and Down are the rows expected after one step from From, each tried separately. Packs and
// Index matter just for the pack page, whose rows depend on them.
struct CursorCase {
  const char* What;
  Page Shown;
  int Packs;
  int16_t Index;
  int16_t From, Up, Down;
};

// The numbers are screen rows, not a running count of entries, so pages have gaps: options use 0,
// 1, 2 and 4, style uses 0, 1 and 3. On the pack page 3 is "Play", 4 "Previous", 5 "Next" and 7
// "Previous Menu", and 4 and 5 are skipped when there is no such pack.
const CursorCase kCursorCases[] = {
    {"main top wraps", Page::Main, 0, 0, 0, 4, 1},
    {"main middle", Page::Main, 0, 0, 2, 1, 3},
    {"main bottom wraps", Page::Main, 0, 0, 4, 3, 0},
    {"options top wraps", Page::Options, 0, 0, 0, 4, 1},
    {"options skips the gap", Page::Options, 0, 0, 2, 1, 4},
    {"options bottom", Page::Options, 0, 0, 4, 2, 0},
    {"style top wraps", Page::Style, 0, 0, 0, 3, 1},
    {"style skips the gap", Page::Style, 0, 0, 1, 0, 3},
    {"style bottom", Page::Style, 0, 0, 3, 1, 0},
    // One pack: only "Play" and "Previous Menu".
    {"one pack, play", Page::Packs, 1, 0, 3, 7, 7},
    {"one pack, previous menu", Page::Packs, 1, 0, 7, 3, 3},
    // Two packs on the first: "Next" but no "Previous".
    {"two packs first, play", Page::Packs, 2, 0, 3, 7, 5},
    {"two packs first, next", Page::Packs, 2, 0, 5, 3, 7},
    {"two packs first, previous menu", Page::Packs, 2, 0, 7, 5, 3},
    // Two packs on the last: "Previous" but no "Next".
    {"two packs last, play", Page::Packs, 2, 1, 3, 7, 4},
    {"two packs last, previous", Page::Packs, 2, 1, 4, 3, 7},
    {"two packs last, previous menu", Page::Packs, 2, 1, 7, 4, 3},
    // 255 packs in the middle: every row.
    {"many packs, play", Page::Packs, 255, 100, 3, 7, 4},
    {"many packs, previous", Page::Packs, 255, 100, 4, 3, 5},
    {"many packs, next", Page::Packs, 255, 100, 5, 4, 7},
    {"many packs, previous menu", Page::Packs, 255, 100, 7, 5, 3},
    // The 255th pack is the last one: slot 255 is never filled.
    {"many packs last, previous menu", Page::Packs, 255, 254, 7, 4, 3},
    {"many packs last, previous", Page::Packs, 255, 254, 4, 3, 7},
};

}  // namespace

TEST_F(FrontEndTest, CursorRulesOfEveryPage) {
  for (const CursorCase& c : kCursorCases) {
    SCOPED_TRACE(c.What);
    SetPacks(c.Packs);
    PackIndex = c.Index;
    ShowPage(c.Shown);
    MenuCursor = c.From;
    FrontEndUp();
    EXPECT_EQ(MenuCursor, c.Up);
    // Put back so that the step down starts from the same row as the step up.
    MenuCursor = c.From;
    FrontEndDown();
    EXPECT_EQ(MenuCursor, c.Down);
  }
}

// As many steps as the page has rows must visit each one once and end on the row it started from.
TEST_F(FrontEndTest, CursorCyclesVisitOnlyDrawnRows) {
  struct Cycle {
    int Packs;
    int16_t Index;
    std::vector<int16_t> Rows;
  } cycles[] = {{1, 0, {3, 7}}, {2, 0, {3, 5, 7}}, {2, 1, {3, 4, 7}}, {255, 9, {3, 4, 5, 7}}};
  for (const Cycle& cycle : cycles) {
    // Packs and index in one number for the failure message: 2 packs at index 1 gives 2001.
    SCOPED_TRACE(cycle.Packs * 1000 + cycle.Index);
    SetPacks(cycle.Packs);
    PackIndex = cycle.Index;
    ShowPage(Page::Packs);
    MenuCursor = 3;
    std::vector<int16_t> down, up;
    for (size_t i = 0; i < cycle.Rows.size(); ++i) {
      down.push_back(MenuCursor);
      FrontEndDown();
    }
    EXPECT_EQ(down, cycle.Rows);
    EXPECT_EQ(MenuCursor, 3);
    for (size_t i = 0; i < cycle.Rows.size(); ++i) {
      FrontEndUp();
      // Going up visits the rows in reverse, so each is put in front. From 3, the steps 7, 4, 3
      // become 3, 4, 7, the same list as going down.
      up.insert(up.begin(), MenuCursor);
    }
    EXPECT_EQ(up, cycle.Rows);
  }
}

// With no packs there is nothing to choose, so the style page is left out. GameStyle starts at 1
// to show that the arcade start overwrites it. MenuMusicStarted starts true because the set-up of
// a new game clears it, which makes it a sign that the set-up ran.
TEST_F(FrontEndTest, ModernModeWithoutPacksStartsAnArcadeGame) {
  GameStyle = 1;
  MenuMusicStarted = true;
  FrontEndEnter();
  EXPECT_EQ(Screen, ScreenModern);
  EXPECT_EQ(GameStyle, 0);
  EXPECT_FALSE(InStyleMenu);
  EXPECT_FALSE(MenuMusicStarted);  // the set-up ran
}

// One pack is enough to bring up the style page. MenuMusicStarted is cleared here as well,
// although no game screen has been entered yet.
TEST_F(FrontEndTest, ModernModeWithPacksShowsTheStylePage) {
  SetPacks(1);
  MenuMusicStarted = true;
  FrontEndEnter();
  EXPECT_EQ(Screen, ScreenFrontEnd);
  EXPECT_TRUE(InStyleMenu);
  EXPECT_FALSE(InPackMenu);
  EXPECT_EQ(MenuCursor, 0);
  EXPECT_FALSE(MenuMusicStarted);
}

TEST_F(FrontEndTest, MainMenuRows) {
  MenuCursor = 1;
  MenuMusicStarted = true;
  FrontEndEnter();
  EXPECT_EQ(Screen, ScreenClassic);
  EXPECT_FALSE(MenuMusicStarted);
  EXPECT_EQ(MenuCursor, 1);  // kept for the return from the game

  Screen = ScreenFrontEnd;
  MenuCursor = 2;
  FrontEndEnter();
  EXPECT_TRUE(InOptionsMenu);
  EXPECT_EQ(MenuCursor, 0);

  InOptionsMenu = false;
  MenuCursor = 4;
  FrontEndEnter();
  EXPECT_TRUE(QuitRequested);
  // Leaving is just a request: the screen stays as it is, and QuitRequested carries the wish to
  // end.
  EXPECT_EQ(Screen, ScreenFrontEnd);
}

TEST_F(FrontEndTest, AboutPictureIsDrawnAnewOnEachVisit) {
  ConfigureSystem("", 16, true);  // the reseed mixes in the (virtual) clock
  bool seen[2] = {false, false};
  // The picture is a random choice between two, so one visit proves nothing. Forty visits make it
  // very unlikely that either of them fails to turn up.
  for (int visit = 0; visit < 40; ++visit) {
    // The choice depends on the clock, so time has to move between visits for the draws to differ.
    AdvanceVirtualClock();
    MenuCursor = 3;
    FrontEndEnter();
    ASSERT_EQ(Screen, ScreenAbout);
    seen[AboutPictureAlt ? 1 : 0] = true;
    AboutEnter();
    EXPECT_EQ(Screen, ScreenFrontEnd);
    EXPECT_EQ(MenuCursor, 0);
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(FrontEndTest, OptionsRowsToggleAndCycle) {
  ShowPage(Page::Options);
  MenuCursor = 0;
  FrontEndEnter();
  EXPECT_FALSE(SoundEnabled);
  MenuCursor = 1;
  FrontEndEnter();
  EXPECT_FALSE(VoiceEnabled);
  // Row 3 is the gap above "Main Menu", and Enter there must not leave the page.
  MenuCursor = 3;
  FrontEndEnter();
  EXPECT_TRUE(InOptionsMenu);

  MenuCursor = 2;
  std::vector<std::string> shown;
  // Each round draws the page, notes the difficulty shown and then presses Enter on it. The values
  // go 1, 2, 3 and back to 1, so the fourth text equals the first.
  for (int i = 0; i < 4; ++i) {
    Drawn.clear();
    RunFrontEnd();
    std::string difficulty;
    // rfind with position 0 tests whether the text begins with these words.
    for (const std::string& text : TextsDrawn())
      if (text.rfind("Difficulty - ", 0) == 0) difficulty = text;
    shown.push_back(difficulty);
    FrontEndEnter();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Difficulty - Simple", "Difficulty - Challenging",
                                             "Difficulty - Insane", "Difficulty - Simple"}));

  MenuCursor = 4;
  FrontEndEnter();
  EXPECT_FALSE(InOptionsMenu);
  EXPECT_EQ(MenuCursor, 0);
}

// Drawing the options page is what repairs the value: anything outside 1 to 3 becomes 1, so no key
// press is needed.
TEST_F(FrontEndTest, OptionsPageMendsOutOfRangeDifficulty) {
  ShowPage(Page::Options);
  for (int16_t bad : {0, 4, -3, 200}) {
    Difficulty = bad;
    RunFrontEnd();
    EXPECT_EQ(Difficulty, 1) << bad;
  }
}

TEST_F(FrontEndTest, StylePageRows) {
  SetPacks(2);
  ShowPage(Page::Style);
  // Row 2 is the gap on this page; Enter there leaves the page open.
  MenuCursor = 2;
  FrontEndEnter();
  EXPECT_TRUE(InStyleMenu);

  MenuCursor = 1;
  // Set to the second pack beforehand to show that opening the chooser goes back to the first,
  // with the cursor on "Play".
  PackIndex = 1;
  FrontEndEnter();
  EXPECT_TRUE(InPackMenu && InStyleMenu && !InOptionsMenu);
  EXPECT_EQ(PackIndex, 0);
  EXPECT_EQ(MenuCursor, 3);

  ShowPage(Page::Style);
  MenuCursor = 3;
  FrontEndEnter();
  EXPECT_FALSE(InStyleMenu);
  EXPECT_EQ(MenuCursor, 0);

  ShowPage(Page::Style);
  MenuCursor = 0;
  // Left at 1, as after a mission game, so that "Arcade Style" has something to set back to 0.
  GameStyle = 1;
  FrontEndEnter();
  EXPECT_EQ(Screen, ScreenModern);
  EXPECT_EQ(GameStyle, 0);
}

TEST_F(FrontEndTest, ChooserStepsThroughPacksAndPlayStartsNothing) {
  SetPacks(255);
  ShowPage(Page::Packs);
  MenuCursor = 4;  // "Previous" on the first pack stays there
  FrontEndEnter();
  EXPECT_EQ(PackIndex, 0);
  EXPECT_EQ(MenuCursor, 3);

  // 254 steps reach the last of 255 packs, and the other 46 must change nothing. Enter moves the
  // cursor back to "Play" each time, so it has to be set to "Next" again in the loop.
  for (int step = 0; step < 300; ++step) {
    MenuCursor = 5;
    FrontEndEnter();
  }
  EXPECT_EQ(PackIndex, 254);
  EXPECT_EQ(MenuCursor, 3);
  EXPECT_FALSE(NextPackExists());

  MenuCursor = 4;
  FrontEndEnter();
  EXPECT_EQ(PackIndex, 253);

  // Rows 0, 1, 2 and 6 are not drawn on this page, and row 3 is "Play". Enter on any of them
  // leaves screen, page and pack unchanged.
  for (int16_t row : {0, 1, 2, 3, 6}) {
    MenuCursor = row;
    FrontEndEnter();
    EXPECT_EQ(Screen, ScreenFrontEnd);
    EXPECT_TRUE(InPackMenu);
    EXPECT_EQ(PackIndex, 253);
  }

  MenuCursor = 7;
  FrontEndEnter();
  EXPECT_FALSE(InPackMenu);
  EXPECT_TRUE(InStyleMenu);
  EXPECT_EQ(MenuCursor, 0);
}

TEST_F(FrontEndTest, EnterIsIgnoredWhileTheConsoleIsOpen) {
  ConsoleOpen = true;
  MenuCursor = 4;
  FrontEndEnter();
  EXPECT_FALSE(QuitRequested);
  // The console blocks Enter but not the cursor: down from the last row still wraps to 0.
  FrontEndDown();
  EXPECT_EQ(MenuCursor, 0);
}

TEST_F(FrontEndTest, MainMenuDrawsPanelTitleCursorRowsAndVersion) {
  MenuCursor = 2;
  RunFrontEnd();
  std::vector<std::string> texts = TextsDrawn();
  // The recorder keeps the drawing order, so this checks order as well as content: title, menu
  // rows, then the version.
  EXPECT_EQ(texts, (std::vector<std::string>{"SKYRATTLER", "DX", "Modern Mode", "Classic Mode", "Options",
                                             "About", "Exit", "1.0"}));
  EXPECT_EQ(TextSpot("SKYRATTLER"), std::make_pair(155, 86));
  EXPECT_EQ(TextSpot("DX"), std::make_pair(455, 110));
  ASSERT_TRUE(FindText("DX"));
  EXPECT_EQ(FindText("DX")->Colors[0], ColorRed);
  // Menu rows are 25 pixels apart from 200, so row 3 is at 200 + 3 * 25 = 275.
  EXPECT_EQ(TextSpot("About"), std::make_pair(250, 275));
  EXPECT_EQ(TextSpot("1.0"), std::make_pair(550, 396));

  const DrawRecord* cursor = FindSprite("bomb");
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->X, 215);
  // The bomb sits 4 pixels above its row's text: row 2 is at 250, which gives 246.
  EXPECT_EQ(cursor->Y, 246);
  EXPECT_EQ(cursor->Width, 32);
  EXPECT_EQ(cursor->Height, 32);
  // An eighth of a turn, worked out with 3.14. The comparison allows a few units in the last
  // place, so a more exact pi would fail here.
  EXPECT_FLOAT_EQ(cursor->Rotation, static_cast<float>(-(3.14 / 4)));

  bool panel = false;
  for (const DrawRecord& record : Drawn)
    if (record.What == DrawRecord::ColorRect && record.X == 64 && record.Y == 64 && record.Width == 512 &&
        record.Height == 352)
      panel = record.Colors[1] == PackColor(0, 0, 0.5f, 0.85f);
  EXPECT_TRUE(panel);
}

// The cursor shows for rows 0 to 8 and is left out beyond them. Row 8 holds no text on any page
// tested here, yet the bomb is drawn there, at 196 + 8 * 25 = 396.
TEST_F(FrontEndTest, CursorOutsideTheRowsIsNotDrawn) {
  for (int16_t row : {-1, 9, 20}) {
    Drawn.clear();
    MenuCursor = row;
    RunFrontEnd();
    EXPECT_EQ(FindSprite("bomb"), nullptr) << row;
  }
  Drawn.clear();
  MenuCursor = 8;
  RunFrontEnd();
  ASSERT_TRUE(FindSprite("bomb"));
  EXPECT_EQ(FindSprite("bomb")->Y, 396);
}

TEST_F(FrontEndTest, TitleTuneStartsOncePerNewGame) {
  SoundEnabled = false;  // the tune follows the voice option, not the sound option
  // The count goes on from earlier tests, so the checks use the difference from this value.
  int32_t before = SoundStartCount(15);
  RunFrontEnd();
  RunFrontEnd();
  EXPECT_TRUE(MenuMusicStarted);
  EXPECT_EQ(SoundStartCount(15), before + 1);

  ShowPage(Page::Options);
  // Clearing the flag by hand stands in for the set-up of a new game. The options page must leave
  // it clear, and the next main menu then plays the tune a second time.
  MenuMusicStarted = false;
  RunFrontEnd();
  EXPECT_FALSE(MenuMusicStarted);  // only the main menu starts it

  ShowPage(Page::Main);
  RunFrontEnd();
  EXPECT_EQ(SoundStartCount(15), before + 2);
}

// Rows skipped by the cursor are not drawn either. "Main Menu" is on row 3 of the style page and
// on row 4 of the options, hence 275 and 300.
TEST_F(FrontEndTest, StyleAndOptionsPagesDrawTheirRows) {
  ShowPage(Page::Style);
  RunFrontEnd();
  EXPECT_EQ(TextsDrawn(), (std::vector<std::string>{"SKYRATTLER", "DX", "Arcade Style", "Mission Style",
                                                    "Main Menu", "1.0"}));
  EXPECT_EQ(TextSpot("Main Menu"), std::make_pair(250, 275));

  Drawn.clear();
  ShowPage(Page::Options);
  SoundEnabled = false;
  Difficulty = 3;
  RunFrontEnd();
  EXPECT_EQ(TextsDrawn(), (std::vector<std::string>{"SKYRATTLER", "DX", "Sound - Disabled", "Voice - Enabled",
                                                    "Difficulty - Insane", "Main Menu", "1.0"}));
  EXPECT_EQ(TextSpot("Main Menu"), std::make_pair(250, 300));
}

// An author or comment made of spaces disappears together with its label, while " x " is shown
// with its spaces kept. The star needs a completed mark of exactly 1; 2 and -1 do not count as
// finished.
TEST_F(FrontEndTest, ChooserShowsDetailsStarAndOnlyTheRowsThatApply) {
  struct Case {
    const char* What;
    int Packs;
    int16_t Index;
    std::string Author, Comments;
    int16_t Completed;
    std::vector<std::string> Texts;
    bool Star;
  } cases[] = {
      {"full details, finished", 2, 0, "Sprocket", "Low and fast", 1,
       {"Make Your Selection", "Mission Pack: ", "Harvest (pack0.srm)", "Author: ", "Sprocket", "Comments: ",
        "Low and fast", "Play", "Next", "Previous Menu"},
       true},
      {"blank author and comments", 2, 1, "   ", "", 0,
       {"Make Your Selection", "Mission Pack: ", "Harvest (pack1.srm)", "Play", "Previous", "Previous Menu"},
       false},
      {"mark 2 is no star", 3, 1, "", " x ", 2,
       {"Make Your Selection", "Mission Pack: ", "Harvest (pack1.srm)", "Comments: ", " x ", "Play", "Previous",
        "Next", "Previous Menu"},
       false},
      {"mark -1 is no star", 1, 0, "", "", -1,
       {"Make Your Selection", "Mission Pack: ", "Harvest (pack0.srm)", "Play", "Previous Menu"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Drawn.clear();
    SetPacks(c.Packs);
    PackIndex = c.Index;
    PackName = "Harvest";
    PackAuthor = c.Author;
    PackComments = c.Comments;
    PackCompleted = c.Completed;
    ShowPage(Page::Packs);
    MenuCursor = 3;
    RunFrontEnd();
    std::vector<std::string> texts = TextsDrawn();
    // The comparison below leaves out the two title texts in front and the version at the end.
    // With fewer than three texts its range would be invalid, so the test stops here instead.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 2, texts.end() - 1), c.Texts);
    EXPECT_EQ(FindSprite("missstar") != nullptr, c.Star);
  }
  // Drawn still holds the last case: row 7 is at 200 + 7 * 25 = 375.
  EXPECT_EQ(TextSpot("Previous Menu"), std::make_pair(250, 375));
}

// With one pack there is no "Next" row, so a cursor left on 5 would point at nothing. Drawing the
// page moves it to 7, a row that is there for any pack.
TEST_F(FrontEndTest, ChooserMovesACursorOnAMissingNextToPreviousMenu) {
  SetPacks(1);
  ShowPage(Page::Packs);
  MenuCursor = 5;
  RunFrontEnd();
  EXPECT_EQ(MenuCursor, 7);
}

TEST_F(FrontEndTest, AboutScreenShowsPictureCreditsAndVersion) {
  for (bool alt : {false, true}) {
    Drawn.clear();
    AboutPictureAlt = alt;
    RunAboutScreen();
    // The flag picks the texture: set shows "crewshot", clear shows "crewshot2", both at the same
    // place and size.
    const DrawRecord* picture = FindSprite(alt ? "crewshot" : "crewshot2");
    ASSERT_TRUE(picture) << alt;
    EXPECT_EQ(std::vector<int32_t>({picture->X, picture->Y, picture->Width, picture->Height}),
              std::vector<int32_t>({96, 155, 256, 128}));
  }
  std::vector<std::pair<int32_t, int32_t>> spots;
  // Drawn holds the second pass of the loop. The limit of 150 leaves out the title, whose texts
  // are at 86 and 110.
  for (const DrawRecord& record : Drawn)
    if (record.What == DrawRecord::Text && record.Y > 150) spots.emplace_back(record.X, record.Y);
  std::vector<std::pair<int32_t, int32_t>> expected = {{100, 270}, {100, 285}, {100, 315}, {110, 330},
                                                       {112, 345}, {114, 360}, {356, 185}, {356, 200},
                                                       {356, 215}};
  // Eight lines, 15 pixels apart, from 245 to 350.
  for (int i = 0; i < 8; ++i) expected.emplace_back(356, 245 + 15 * i);
  expected.emplace_back(205, 396);
  EXPECT_EQ(spots, expected);
  EXPECT_TRUE(FindText("Version 1.0"));
  EXPECT_TRUE(FindText(kMakerWebsite));
  EXPECT_TRUE(FindText("Press Enter to Return to the Main Menu"));
  EXPECT_EQ(FindSprite("bomb"), nullptr);
}

// Follows the whole way from files to chooser, where the other tests set the pack fields by hand.
// Opening the chooser must read the first pack's details, and "Next" must replace them with the
// second's, the completed mark included.
TEST_F(FrontEndTest, ChooserEnteredFromTheStylePageReadsTheFirstPack) {
  WriteFile(AppFolder + "a.srm", PackBytes("Alpha", "", "", 0));
  WriteFile(AppFolder + "b.srm", PackBytes("Bravo", "", "", 1));
  LoadMissionPacks();
  FrontEndEnter();  // "Modern Mode"
  ASSERT_TRUE(InStyleMenu);
  MenuCursor = 1;
  FrontEndEnter();  // "Mission Style"
  EXPECT_EQ(PackName, "Alpha");
  // From "Play" on the first of two packs the step skips "Previous" and lands on "Next".
  FrontEndDown();
  ASSERT_EQ(MenuCursor, 5);
  FrontEndEnter();  // "Next"
  EXPECT_EQ(PackIndex, 1);
  EXPECT_EQ(PackName, "Bravo");
  EXPECT_EQ(PackCompleted, 1);
  EXPECT_EQ(MenuCursor, 3);
}
