// The console: commands with their messages and line counts, the cheat
// lock, typing through the keyboard, and the slide of panel and text.
#include <clocale>
#include <locale>

#include "frontend_fixture.h"

namespace {

using Messages = std::vector<std::pair<std::string, int>>;

// The number is how many history lines a message takes, its own included: 2 means the text and one
// blank line after it. The whole help takes 1 + 2 + 1 + 1 + 1 + 2 + 2 = 10 lines.
const Messages kHelp = {{"Cursor Keys - Move Chopper", 1},
                        {"Spacebar - Drop Bombs", 2},
                        {"1 Through 0 - Alter Classic Mode Background Colors", 1},
                        {"R - Alter Classic Mode Red Background Color", 1},
                        {"G - Alter Classic Mode Green Background Color", 1},
                        {"B - Alter Classic Mode Blue Background Color", 2},
                        {std::string("For More Help Visit ") + kMakerWebsite, 2}};

// One frame of typing: the keys down now, then all up again the next frame.
void PressKeys(std::initializer_list<uint8_t> codes) {
  // 128 is the high bit that DirectInput sets for a key held down. The second ConsoleTyping call
  // sees the keys released, so that the same key can count as a new press next time.
  for (uint8_t code : codes) KeyState[code] = 128;
  ConsoleTyping();
  for (uint8_t code : codes) KeyState[code] = 0;
  ConsoleTyping();
}

// Types one character per press and release. A character missing from the table makes at() throw,
// so a test that types a new word may have to add its letters here first.
void TypeWord(const std::string& word) {
  static const std::map<char, uint8_t> kCodes = {
      {'h', DIK_H}, {'e', DIK_E}, {'l', DIK_L}, {'p', DIK_P}, {'w', DIK_W}, {'i', DIK_I}, {'g', DIK_G},
      {'t', DIK_T}, {'s', DIK_S}, {'2', DIK_2}, {' ', DIK_SPACE}, {'u', DIK_U}, {'n', DIK_N}, {'o', DIK_O},
      {'c', DIK_C}, {'k', DIK_K}, {'r', DIK_R}};
  for (char c : word) PressKeys({kCodes.at(c)});
}

// As RenderFrame draws it: background first, then text, while open.
void ConsoleFrame() {
  if (!ConsoleOpen) return;
  DrawConsoleBack();
  DrawConsoleText();
}

}  // namespace

// Case and surrounding spaces do not matter, and the first word alone picks the command:
// "UNLOCKTRICKS ARMORPLATED" unlocks but leaves invulnerability off. While locked, a cheat word
// gets the same answer as an unknown one, so the player is not told that it exists.
TEST_F(FrontEndTest, ConsoleCommandsAndTheirMessages) {
  struct Case {
    const char* Line;
    bool Unlocked;
    Messages Written;
    // Points at the global the command may change; null for rows where the messages alone are
    // checked.
    bool* Flag;
    bool FlagAfter;
  } cases[] = {
      {"ARMORPLATED", true, {{"Invulnerable Chopper Enabled", 2}}, &CheatInvulnerable, true},
      {"supplydropsonly", true, {{"Upgrade Crates Only Enabled", 2}}, &CheatUpgradeCratesOnly, true},
      {" PinballBlast ", true, {{"Bounce Mode Enabled", 2}}, &CheatBounce, true},
      {"retrofeels", true, {{"Classic Mode Physics Enabled", 2}}, &CheatClassicPhysics, true},
      {"unlocktricks", false, {{"Cheat Codes Enabled", 1}}, &CheatsUnlocked, true},
      {"unlocktricks", true, {{"Cheat Codes Disabled", 1}}, &CheatsUnlocked, false},
      {"armorplated", false, {{"ERR: Unknown Command", 1}}, &CheatInvulnerable, false},
      {"jumbos", false, {{"ERR: Unknown Command", 1}}, nullptr, false},
      {"weights 2", false, {{"ERR: Unknown Command", 1}}, nullptr, false},
      {"fly", true, {{"ERR: Unknown Command", 1}}, nullptr, false},
      {"help", false, kHelp, nullptr, false},
      {"HELP ME", true, kHelp, nullptr, false},
      {"UNLOCKTRICKS ARMORPLATED", false, {{"Cheat Codes Enabled", 1}}, &CheatInvulnerable, false},
      {"ARMORPLATED PINBALLBLAST", true, {{"Invulnerable Chopper Enabled", 2}}, &CheatBounce, false},
      {"XARMORPLATED", true, {{"ERR: Unknown Command", 1}}, &CheatInvulnerable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    // The commands change globals, so each row starts again from the fixture's start-up state. The
    // lock is set after this because SetUp clears it.
    SetUp();
    CheatsUnlocked = c.Unlocked;
    ConsoleLines[10] = "marker";
    ValidateConsoleInput(c.Line);
    EXPECT_HISTORY_OF(c.Written);
    if (c.Flag) {
      EXPECT_EQ(*c.Flag, c.FlagAfter);
    }
    // No row may change gravity; this is what catches "weights 2" being obeyed while the cheats
    // are locked.
    EXPECT_DOUBLE_EQ(Gravity, 0.5);
  }
}

// Each history line becomes one log line ending in \r\n. A message with count 2 therefore logs its
// text and then a bare \r\n, while the unlock message with count 1 has none. The repeated command
// also shows that a cheat word toggles.
TEST_F(FrontEndTest, ConsoleCommandsAlsoReachTheLog) {
  ValidateConsoleInput("unlocktricks");
  ValidateConsoleInput("pinballblast");
  ValidateConsoleInput("pinballblast");
  EXPECT_FALSE(CheatBounce);
  EXPECT_EQ(ReadFile(AppFolder + "debug.txt"),
            "Cheat Codes Enabled\r\nBounce Mode Enabled\r\n\r\nBounce Mode Disabled\r\n\r\n");
}

TEST_F(FrontEndTest, EmptyOrBlankLinesDoNothing) {
  // Entry 59 is the newest line that a message fills, as entry 60 stays empty. Any output would
  // push "last" upwards.
  ConsoleLines[59] = "last";
  for (const char* line : {"", " ", "    "}) {
    ValidateConsoleInput(line);
    EXPECT_EQ(ConsoleLines[59], "last") << '"' << line << '"';
  }
  // The folder is new for this test, so even one logged line would have created the file.
  EXPECT_FALSE(PathExists(AppFolder + "debug.txt"));
}

// Locking stops the words, not the cheats already on. The last "pinballblast" would have switched
// bouncing off had it been obeyed, so CheatBounce staying true shows that it was refused.
TEST_F(FrontEndTest, CheatWordsAreLockedUntilUnlocked) {
  ValidateConsoleInput("pinballblast");
  EXPECT_FALSE(CheatBounce);
  ValidateConsoleInput("UNLOCKTRICKS");
  ValidateConsoleInput("pinballblast");
  EXPECT_TRUE(CheatBounce);
  ValidateConsoleInput("UNLOCKTRICKS");
  ValidateConsoleInput("pinballblast");
  EXPECT_TRUE(CheatBounce);
  EXPECT_HISTORY({"ERR: Unknown Command", 1}, {"Cheat Codes Enabled", 1}, {"Bounce Mode Enabled", 2},
                 {"Cheat Codes Disabled", 1}, {"ERR: Unknown Command", 1});
}

// The number is the word after exactly one space: "weights  2" has an empty second word and is
// refused, while a third word is ignored. A plus sign is accepted, but not "+-2", hexadecimal,
// infinity, or 1e999, which is too big for a double. "weights" alone changes nothing and says
// nothing. The message shows the value read, so 1e1 is reported as 10.
TEST_F(FrontEndTest, WeightsSetsGravityFromAPlainNumber) {
  struct Case {
    const char* Line;
    double Gravity;
    Messages Written;
  } cases[] = {
      {"weights 2", 2, {{"Gravity Set at 2", 2}}},
      {"  weights 0.25  ", 0.25, {{"Gravity Set at 0.25", 2}}},
      {"WEIGHTS -1.5", -1.5, {{"Gravity Set at -1.5", 2}}},
      {"weights 1e1", 10, {{"Gravity Set at 10", 2}}},
      {"weights +3", 3, {{"Gravity Set at 3", 2}}},
      {"weights .5 extra", 0.5, {{"Gravity Set at 0.5", 2}}},
      {"weights", 0.5, {}},
      {"weights abc", 0.5, {{"ERR: Invalid Number", 1}}},
      {"weights 0,25", 0.5, {{"ERR: Invalid Number", 1}}},
      {"weights 2x", 0.5, {{"ERR: Invalid Number", 1}}},
      {"weights  2", 0.5, {{"ERR: Invalid Number", 1}}},
      {"weights inf", 0.5, {{"ERR: Invalid Number", 1}}},
      {"weights nan", 0.5, {{"ERR: Invalid Number", 1}}},
      {"weights 1e999", 0.5, {{"ERR: Invalid Number", 1}}},
      {"weights +-2", 0.5, {{"ERR: Invalid Number", 1}}},
      {"weights 0x10", 0.5, {{"ERR: Invalid Number", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    SetUp();
    CheatsUnlocked = true;
    ConsoleLines[59] = "before";
    ValidateConsoleInput(c.Line);
    EXPECT_DOUBLE_EQ(Gravity, c.Gravity);
    // An empty list means that no message is expected, so the line placed before the call must
    // still be the newest.
    if (c.Written.empty()) {
      EXPECT_EQ(ConsoleLines[59], "before");
    } else {
      EXPECT_HISTORY_OF(c.Written);
    }
  }
}

// A player whose numbers use a decimal comma: the stream library's global
// locale always, the C library's where such a locale is installed.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST_F(FrontEndTest, WeightsReadsTheDotWhateverTheLocale) {
  // The locale takes ownership of the facet and deletes it with its last user, so there is no
  // delete here. The earlier global locale is kept to be put back.
  std::locale savedGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  std::string savedC = previous ? previous : "C";
  // Takes the first name that is installed. If none is, the C library keeps its locale and the
  // test still covers the stream library.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_ALL, name)) break;
  CheatsUnlocked = true;
  ValidateConsoleInput("weights 0.25");
  ValidateConsoleInput("weights 0,5");
  // Both locales belong to the whole process, so they are restored before the checks and before
  // any other test reads or prints a number.
  std::setlocale(LC_ALL, savedC.c_str());
  std::locale::global(savedGlobal);
  EXPECT_DOUBLE_EQ(Gravity, 0.25);
  EXPECT_HISTORY({"Gravity Set at 0.25", 2}, {"ERR: Invalid Number", 1});
}

// One word switches the size of each slot between 32 and 128, whether or not a bomb is in flight,
// and the second use takes it back.
TEST_F(FrontEndTest, JumbosTogglesEveryBombSlot) {
  CheatsUnlocked = true;
  ValidateConsoleInput("jumbos");
  for (const BombRec& bomb : Bombs) EXPECT_EQ(bomb.Size, 128);
  ValidateConsoleInput("JUMBOS");
  for (const BombRec& bomb : Bombs) EXPECT_EQ(bomb.Size, 32);
  EXPECT_HISTORY({"Large Bombs Enabled", 2}, {"Large Bombs Disabled", 2});
}

TEST_F(FrontEndTest, DriverInfoWritesTheDisplayReport) {
  ValidateConsoleInput("driverinfo");
  bool heading = false;
  // The heading's place depends on how many lines the report writes after it, so the whole history
  // is searched.
  for (const std::string& line : ConsoleLines) {
    EXPECT_NE(line, "ERR: Unknown Command");
    heading = heading || line == "Video Adapter Technical Information:";
  }
  EXPECT_TRUE(heading);
}

TEST_F(FrontEndTest, TypedHelpEchoesTheLineThenTheHelp) {
  ConsoleOpen = true;
  TypeWord("help");
  EXPECT_EQ(ConsoleInput, "help");
  PressKeys({DIK_RETURN});
  EXPECT_EQ(ConsoleInput, "");
  // Enter first writes the typed line to the history and then runs it, so the echo stands above
  // the help and takes one line.
  Messages expected = {{"help", 1}};
  expected.insert(expected.end(), kHelp.begin(), kHelp.end());
  EXPECT_HISTORY_OF(expected);
}

TEST_F(FrontEndTest, TypedGravityWithSpacesAround) {
  CheatsUnlocked = true;
  ConsoleOpen = true;
  TypeWord("weights 2 ");
  PressKeys({DIK_RETURN});
  EXPECT_DOUBLE_EQ(Gravity, 2);
  // The echo keeps the trailing space as it was typed, while the command is read without it.
  EXPECT_HISTORY({"weights 2 ", 1}, {"Gravity Set at 2", 2});
}

// ValidateConsoleInput writes nothing for an empty line, so the one line added here, in the
// history and in the log, is the echo of the empty input.
TEST_F(FrontEndTest, EnterOnAnEmptyLineAddsOneEmptyHistoryLine) {
  ConsoleOpen = true;
  ConsoleLines[59] = "older";
  PressKeys({DIK_RETURN});
  EXPECT_EQ(ConsoleLines[58], "older");
  EXPECT_EQ(ConsoleLines[59], "");
  EXPECT_EQ(ReadFile(AppFolder + "debug.txt"), "\r\n");
}

// Typing depends on ConsoleOpen alone: letters still arrive while the panel slides out, and are
// dropped once it is closed.
TEST_F(FrontEndTest, TypingReachesTheLineWhileClosingButNotWhenClosed) {
  ConsoleOpen = true;
  ConsoleClosing = true;
  TypeWord("go");
  EXPECT_EQ(ConsoleInput, "go");
  ConsoleOpen = false;
  TypeWord("s");
  EXPECT_EQ(ConsoleInput, "go");
  // The command line survives closing and reopening.
  ConsoleKey();
  EXPECT_EQ(ConsoleInput, "go");
}

// Panel and text move 20 pixels a frame over 240 pixels, which makes 12 frames. The positions are
// recorded after each frame, so the first value is 20 and not 0.
TEST_F(FrontEndTest, ConsoleSlidesTwelveFramesEachWay) {
  ConsoleKey();
  EXPECT_TRUE(ConsoleOpen);
  EXPECT_FALSE(ConsoleClosing);
  std::vector<int16_t> back, text;
  // Two frames more than the slide needs show that the positions stop at 240.
  for (int frame = 0; frame < 14; ++frame) {
    ConsoleFrame();
    back.push_back(ConsoleBackPos);
    text.push_back(ConsoleTextPos);
  }
  std::vector<int16_t> opening = {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 240, 240};
  EXPECT_EQ(back, opening);
  EXPECT_EQ(text, opening);

  // Each frame draws at the position it started from: the first frame shows
  // no background, the text comes in from the left.
  std::vector<std::vector<float>> panels;
  std::vector<int32_t> textLeft;
  for (const DrawRecord& record : Drawn) {
    if (record.What == DrawRecord::Sprite && record.Name == "ConsoleTexture")
      panels.push_back({float(record.X), float(record.Y), float(record.Width), float(record.Height), record.Alpha,
                        float(record.SrcX), float(record.SrcY)});
    if (record.What == DrawRecord::Text) textLeft.push_back(record.X);
  }
  // Fourteen frames give 13 panels, since the frame that starts at position 0 draws no background.
  ASSERT_EQ(panels.size(), 13u);
  for (size_t i = 0; i < panels.size(); ++i) {
    // Panel i was drawn where the frame before it ended, which is opening[i]. For i = 0 that is
    // 20: the panel's top is at 20 - 240 = -220 and its alpha is 20 / 240.
    float position = opening[i];
    EXPECT_EQ(panels[i], (std::vector<float>{0, position - 240, 640, 240, position / 240, 0, 0})) << i;
  }
  ASSERT_EQ(textLeft.size(), 14u);
  // The text uses the same offset sideways: X is position - 240, so it starts at -240 and reaches
  // 0 when fully open.
  EXPECT_EQ(textLeft.front(), -240);
  EXPECT_EQ(textLeft[1], -220);
  EXPECT_EQ(textLeft.back(), 0);

  ConsoleKey();
  EXPECT_TRUE(ConsoleClosing);
  back.clear();
  // Twelve frames bring the position from 240 to 0, and the thirteenth, which starts at 0, closes
  // the console. That is why 0 appears twice at the end.
  for (int frame = 0; frame < 13; ++frame) {
    ConsoleFrame();
    back.push_back(ConsoleBackPos);
  }
  EXPECT_EQ(back, (std::vector<int16_t>{220, 200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0, 0}));
  EXPECT_FALSE(ConsoleOpen);
  EXPECT_EQ(ConsoleTextPos, 0);
}

TEST_F(FrontEndTest, ConsoleTurnsRoundMidSlide) {
  ConsoleKey();
  for (int frame = 0; frame < 5; ++frame) ConsoleFrame();
  // Five frames of 20 pixels. The key press that follows must turn the slide from here and not
  // jump to either end.
  ASSERT_EQ(ConsoleBackPos, 100);
  ConsoleKey();
  ConsoleFrame();
  ConsoleKey();  // pressed again while closing: no change
  EXPECT_TRUE(ConsoleClosing);
  std::vector<int16_t> back = {ConsoleBackPos};
  // Runs until the console closes itself. From 80 that takes five more frames: 60, 40, 20, 0, and
  // one at 0 that clears ConsoleOpen.
  while (ConsoleOpen) {
    ConsoleFrame();
    back.push_back(ConsoleBackPos);
  }
  EXPECT_EQ(back, (std::vector<int16_t>{80, 60, 40, 20, 0, 0}));
  EXPECT_EQ(ConsoleTextPos, 0);
  // Once fully closed, the key opens the console again, and ConsoleClosing must not be left over
  // from the last slide.
  ConsoleKey();
  EXPECT_TRUE(ConsoleOpen);
  EXPECT_FALSE(ConsoleClosing);
}

// The sixteen lines are the 15 newest history entries, 45 to 59, and the prompt. Each line begins
// with a line break, including the first one.
TEST_F(FrontEndTest, ConsoleTextShowsSixteenLinesAndThePrompt) {
  for (int i = 0; i < 60; ++i) ConsoleLines[i] = "line " + std::to_string(i);
  ConsoleInput = "weigh";
  ConsoleOpen = true;
  ConsoleTextPos = 60;
  DrawConsoleText();
  std::string expected;
  for (int i = 45; i < 60; ++i) expected += "\r\nline " + std::to_string(i);
  expected += "\r\n]weigh_";
  ASSERT_TRUE(FindText(expected));
  // X is 60 - 240 = -180, from the position before the call; DrawConsoleText then moves the
  // position on to 80.
  EXPECT_EQ(TextSpot(expected), std::make_pair(-180, 10));
  EXPECT_EQ(FindText(expected)->Colors[0], ColorWhite);
  EXPECT_EQ(ConsoleTextPos, 80);
}
