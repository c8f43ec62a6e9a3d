// The high-score tables: insertion and its ties, name entry, and the file
// with its record layout, its bad forms and a folder that cannot be written.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>

#include "forces/forces_fixture.h"
#include "input/keyboard.h"
#include "input/keytable.h"
#include "log/log.h"
#include "test_support.h"

namespace {

// Starts each test from the default tables with zeroed reserved values, no name entry running and
// no rank won. Some tests call SetUp again between cases, because an insertion or a typed name
// changes the shared tables and would otherwise carry over into the next case.
class HighScoreTest : public ForcesTest {
 protected:
  // AppFolder is global and the file tests point it at temporary folders, so TearDown puts this
  // copy back for the tests that follow.
  std::string SavedFolder;
  void SetUp() override {
    ForcesTest::SetUp();
    SavedFolder = AppFolder;
    FillDefaultHighScores();
    for (int16_t& r : HighScoreReserved) r = 0;
    // Rank 7 means that the score has no row. The rows are ranks 0 to 4, so it must not be used as
    // an index into a table.
    NewScoreRank = 7;
    EnteringName = false;
    NameBuffer.clear();
    ResetInput();
  }
  void TearDown() override {
    AppFolder = SavedFolder;
    ForcesTest::TearDown();
  }
};

// Reads a little-endian number from the start of a record; records count from 1 and are 128 bytes
// long. Bytes EE 02 give 238 + 2 * 256 = 750. The result is unsigned and not sign-extended, so a
// stored -2 read with length 2 comes back as 0xFFFE.
uint32_t ValueAt(const std::string& file, int record, int length) {
  uint32_t v = 0;
  // The cast through uint8_t matters where char is signed: a byte such as 0xFE would otherwise
  // widen with ones and spoil the higher bytes.
  for (int i = 0; i < length; i++) v |= uint32_t(uint8_t(file[(record - 1) * 128 + i])) << (8 * i);
  return v;
}

void DownKeys(std::initializer_list<uint8_t> keys) {
  // Every key is let go first, so nothing stays down from an earlier frame. The counter is an int
  // because a uint8_t would wrap at 255 and never end the loop.
  for (int k = 0; k < 256; ++k) HoldKey(static_cast<uint8_t>(k), false);
  for (uint8_t k : keys) HoldKey(k, true);
}

// One results frame of name entry with exactly these keys down, to the
// end of its pass.
void EntryFrame(std::initializer_list<uint8_t> keys) {
  DownKeys(keys);
  // The entry has to see the keys before EndKeyPass closes the pass.
  EnterHighScoreName();
  EndKeyPass();
}

}  // namespace

// A new score goes below the rows it only equals. 750 ties the top row and lands at rank 1, 300
// passes over 750, 500 and 300 to rank 3, and 100 ties the last row, so it gets no row at all.
TEST_F(HighScoreTest, InsertionKeepsEqualScoresAbove) {
  // Difficulty 1 holds 750, 500, 300, 200, 100.
  struct Case {
    int32_t score;
    int16_t rank;
  } cases[] = {{751, 0}, {750, 1}, {501, 1}, {300, 3}, {101, 4}, {100, 7}, {0, 7}};
  for (const Case& c : cases) {
    SetUp();
    InsertHighScore(c.score);
    EXPECT_EQ(NewScoreRank, c.rank) << c.score;
    // With rank 7 there is no inserted row to look at.
    if (c.rank == 7) continue;
    EXPECT_EQ(HighScores[1][c.rank].Score, c.score);
    // The new row's name is twelve spaces until the player types one.
    EXPECT_EQ(HighScores[1][c.rank].Name, std::string(12, ' '));
    EXPECT_NE(HighScores[1][4].Name, "Teff        ") << "the old last row drops out";
  }
}

TEST_F(HighScoreTest, InsertionShiftsRowsWithTheirMedalsAndLeavesOtherTables) {
  // InsertHighScore takes only the score; the table comes from Difficulty and the medal from the
  // bomb counts, so these are set before the call.
  Difficulty = 3;
  BombsOnTarget = 7;
  BombsDropped = 10;
  InsertHighScore(600);
  // 600 goes in above Wessel's 500, which moves from row 2 to row 3 and keeps its medal. Orla
  // moves down to row 4.
  EXPECT_EQ(NewScoreRank, 2);
  EXPECT_EQ(HighScores[3][2].Medal, 2);
  EXPECT_EQ(HighScores[3][3].Name, "Wessel      ");
  EXPECT_EQ(HighScores[3][3].Medal, 2);
  EXPECT_EQ(HighScores[3][3].Score, 500);
  EXPECT_EQ(HighScores[3][4].Name, "Orla        ");
  // The same row in the tables of the other two difficulties still holds its default score.
  EXPECT_EQ(HighScores[1][2].Score, 300);
  EXPECT_EQ(HighScores[2][2].Score, 500);
}

TEST_F(HighScoreTest, NameEntryFromInsertionToConfirmation) {
  // 1000 beats the top score of 750, so the entry starts at rank 0 and the former first row moves
  // to row 1.
  Score = 1000;
  DownKeys({DIK_A});
  EnterHighScoreName();  // the insertion frame types nothing
  EndKeyPass();
  EXPECT_EQ(NewScoreRank, 0);
  EXPECT_TRUE(EnteringName);
  EXPECT_EQ(NameBuffer, "");
  EXPECT_EQ(HighScores[1][1].Name, "Marlo       ");
  // A is down in three frames running, counting the insertion frame, but the buffer gets a single
  // letter. Shift makes it a capital, and the C typed without shift stays small.
  EntryFrame({DIK_LSHIFT, DIK_A});
  EntryFrame({DIK_LSHIFT, DIK_A});  // held: types once
  EntryFrame({});
  EntryFrame({DIK_C});
  EXPECT_EQ(NameBuffer, "Ac");
  EXPECT_EQ(HighScores[1][0].Name, "Ac          ");  // shown while typed
  EntryFrame({DIK_RETURN});
  EXPECT_FALSE(EnteringName);
  EXPECT_EQ(HighScores[1][0].Name, "Ac          ");
  EXPECT_EQ(HighScores[1][0].Score, 1000);
  EntryFrame({DIK_B});  // after the confirmation the row is left alone
  EXPECT_EQ(HighScores[1][0].Name, "Ac          ");
}

// The stored name is exactly twelve characters however many letters are typed. Fifteen letters run
// through the ten-key row and start again at Q, and the cut after twelve leaves QWERTYUIOPQW;
// three letters are padded with nine spaces.
TEST_F(HighScoreTest, NameEntryCutsAtTwelveAndStoresNoLineBreak) {
  struct Case {
    int letters;
    const char* stored;
  } cases[] = {{0, "            "}, {15, "QWERTYUIOPQW"}, {12, "QWERTYUIOPQW"}, {3, "QWE         "}};
  const uint8_t row[10] = {DIK_Q, DIK_W, DIK_E, DIK_R, DIK_T, DIK_Y, DIK_U, DIK_I, DIK_O, DIK_P};
  for (const Case& c : cases) {
    SetUp();
    Difficulty = 2;
    Score = 600;
    EnterHighScoreName();
    // In this table 600 ranks above the default 500 in row 2.
    ASSERT_EQ(NewScoreRank, 2);
    for (int i = 0; i < c.letters; i++) {
      EntryFrame({DIK_LSHIFT, row[i % 10]});
      // A frame with no keys releases the letter, so that the next one counts as a new press even
      // if it is the same key.
      EntryFrame({});
    }
    EXPECT_LE(NameBuffer.size(), 12u);
    EntryFrame({DIK_RETURN});
    EntryFrame({});
    EXPECT_FALSE(EnteringName);
    EXPECT_EQ(HighScores[2][2].Name, c.stored) << c.letters;
    // The name went to difficulty 2 only; the same row of difficulty 1 is unchanged.
    EXPECT_EQ(HighScores[1][2].Name, "Wessel      ");
  }
}

TEST_F(HighScoreTest, AScoreThatDoesNotQualifyNeverStartsTheEntry) {
  Score = 100;
  // 100 only ties the last row. Several frames are run because the entry must stay closed on later
  // passes too, not just on the first.
  for (int i = 0; i < 3; i++) EntryFrame({DIK_A});
  EXPECT_EQ(NewScoreRank, 7);
  EXPECT_FALSE(EnteringName);
  EXPECT_EQ(HighScores[1][4].Name, "Teff        ");
}

TEST_F(HighScoreTest, NamesAreCutToTwelveAndPadded) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"", "            "}, {"Bo", "Bo          "}, {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL"},
               {"ABCDEFGHIJKL", "ABCDEFGHIJKL"}};
  for (const Case& c : cases) EXPECT_EQ(HighScoreName(c.typed), c.stored);
}

// The file is 48 records of 128 bytes, 6144 in all. Scores and names go row by row across the
// difficulties: three scores, then three names, six records a row. Records 31 to 33 hold the
// reserved values. The medals from record 34 on go the other way, five rows of one difficulty
// after another.
TEST_F(HighScoreTest, FileLayoutAndRoundTrip) {
  HighScores[2][3].Score = -5;
  HighScores[3][4].Name = "Zed         ";
  HighScores[1][1].Medal = 3;
  HighScoreReserved[1] = 11;
  HighScoreReserved[2] = -2;
  HighScoreReserved[3] = 12345;
  std::string file = HighScoreFileBytes();
  ASSERT_EQ(file.size(), 6144u);
  EXPECT_EQ(ValueAt(file, 1, 4), 750u);
  EXPECT_EQ(ValueAt(file, 2, 4), 900u);
  EXPECT_EQ(file.substr(3 * 128, 12), "Marlo       ");
  EXPECT_EQ(file.substr(4 * 128, 12), "Marlo       ");
  EXPECT_EQ(ValueAt(file, 7, 4), 500u);
  // Row 3 of difficulty 2: three rows of six records come before it, and its score is the second
  // of its row, which makes record 20.
  EXPECT_EQ(ValueAt(file, 1 + 6 * 3 + 1, 4), uint32_t(-5));
  // Row 4 of difficulty 3: its name is record 4 + 24 + 2 = 30, and the - 1 turns that into a byte
  // offset counted from zero.
  EXPECT_EQ(file.substr((4 + 6 * 4 + 2 - 1) * 128, 12), "Zed         ");
  EXPECT_EQ(ValueAt(file, 31, 2), 11u);
  EXPECT_EQ(ValueAt(file, 32, 2), 0xFFFEu);
  EXPECT_EQ(ValueAt(file, 33, 2), 12345u);
  EXPECT_EQ(ValueAt(file, 34, 2), 4u);
  // Record 35 is row 1 of difficulty 1, the medal set to 3 above. Record 39 is the first row of
  // difficulty 2, and record 48 the last row of difficulty 3.
  EXPECT_EQ(ValueAt(file, 35, 2), 3u);
  EXPECT_EQ(ValueAt(file, 38, 2), 0u);
  EXPECT_EQ(ValueAt(file, 39, 2), 4u);
  EXPECT_EQ(ValueAt(file, 48, 2), 0u);
  // The score takes four bytes and the rest of its record is zero. The last record is filled up to
  // its full length as well.
  EXPECT_EQ(file[4], '\0');
  EXPECT_EQ(file[6143], '\0');

  // Memory goes back to the defaults first, so that the changed values can only come from the
  // parsed bytes.
  FillDefaultHighScores();
  for (int16_t& r : HighScoreReserved) r = 0;
  ParseHighScoreBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  EXPECT_EQ(HighScoreFileBytes(), file);
  EXPECT_EQ(HighScoreReserved[2], -2);
}

// A field that is not wholly in the file loads as zero or blanks, while the complete fields before
// it still load. Three bytes are too few for a score. With five bytes of the first name the score
// 750 loads but the name is blank; with all twelve the name loads too. Bytes beyond 6144 are
// ignored, and 0xFF throughout reads as -1.
TEST_F(HighScoreTest, BadFilesLoadWhatTheyCan) {
  std::string good = HighScoreFileBytes();
  struct Case {
    std::string bytes;
    int32_t firstScore, lastMedalOfInsane;
    const char* firstName;
  } cases[] = {
      {"", 0, 0, "            "},
      {good.substr(0, 3), 0, 0, "            "},
      {good.substr(0, 128 * 3 + 5), 750, 0, "            "},
      {good.substr(0, 128 * 3 + 12), 750, 0, "Marlo       "},
      {good.substr(0, 6143), 750, 0, "Marlo       "},
      {good + std::string(5000, 'x'), 750, 0, "Marlo       "},
      {std::string(6144, '\xff'), -1, -1, "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"},
  };
  for (const Case& c : cases) {
    // The defaults are in place before the parse, so a zero score or blank name shows that a short
    // file replaces them rather than leaving them standing.
    FillDefaultHighScores();
    ParseHighScoreBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(HighScores[1][0].Score, c.firstScore) << c.bytes.size();
    EXPECT_EQ(HighScores[1][0].Name, c.firstName) << c.bytes.size();
    EXPECT_EQ(HighScores[3][4].Medal, c.lastMedalOfInsane) << c.bytes.size();
    EXPECT_EQ(HighScores[3][4].Name.size(), 12u);
  }
}

TEST_F(HighScoreTest, FirstStartWritesTheDefaultsAndALaterSaveKeepsReservedValues) {
  AppFolder = MakeTempFolder("forces_hiscore");
  // Difficulty 2 is emptied in memory, so the 900 found below must have been put there by the
  // load.
  for (HighScoreRow& row : HighScores[2]) row = HighScoreRow{};
  LoadHighScores();
  std::string file = ReadFile(AppFolder + "hiscore.dat");
  ASSERT_EQ(file.size(), 6144u);
  EXPECT_EQ(ValueAt(file, 2, 4), 900u);
  EXPECT_EQ(HighScores[2][0].Score, 900);

  // Byte 30 * 128 is the low byte of record 31. The load must carry this value into memory, since
  // the save writes the whole file anew from there.
  file[30 * 128] = 7;  // reserved value of difficulty 1, written by someone else
  WriteFile(AppFolder + "hiscore.dat", file);
  LoadHighScores();
  EXPECT_EQ(HighScoreReserved[1], 7);
  HighScores[1][0].Score = 9999;
  SaveHighScores();
  std::string saved = ReadFile(AppFolder + "hiscore.dat");
  EXPECT_EQ(ValueAt(saved, 31, 2), 7u);
  EXPECT_EQ(ValueAt(saved, 1, 4), 9999u);
  // No temporary file is left beside the saved one.
  EXPECT_EQ(FolderNames(AppFolder), std::vector<std::string>{"hiscore.dat"});
}

bool Logged(const std::string& word) {
  for (const std::string& line : ConsoleLines)
    if (line.find(word) != std::string::npos) return true;
  return false;
}

TEST_F(HighScoreTest, AFailedSaveIsLoggedAndLeavesTheOldFileWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit to stand in for a full disk";
#else
  AppFolder = MakeTempFolder("forces_hiscore_blocked");
  std::string old = HighScoreFileBytes();
  WriteFile(AppFolder + "hiscore.dat", old);
  WriteFile(AppFolder + "debug.txt", "");
  ConsoleLines[59].clear();
  HighScores[1][0].Score = 4242;
  {
    // The tables need 6144 bytes, so a limit of 1000 makes the write fail partway. The block keeps
    // the limit to the save alone.
    FileSizeLimit fullDisk(1000);
    SaveHighScores();
  }
  EXPECT_EQ(HighScores[1][0].Score, 4242);
  EXPECT_EQ(ReadFile(AppFolder + "hiscore.dat"), old);
  // A failed save must not leave a half-written file in the folder.
  EXPECT_EQ(FolderNames(AppFolder), (std::vector<std::string>{"debug.txt", "hiscore.dat"}));
  EXPECT_TRUE(Logged("hiscore.dat"));
#endif
}

TEST_F(HighScoreTest, AFirstStartThatCannotWriteKeepsTheDefaultsInMemory) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit to stand in for a full disk";
#else
  AppFolder = MakeTempFolder("forces_hiscore_firstblocked");
  WriteFile(AppFolder + "debug.txt", "");
  // Emptied rows show that the defaults come from the load itself, even though its write fails.
  for (HighScoreRow& row : HighScores[1]) row = HighScoreRow{};
  {
    FileSizeLimit fullDisk(1000);
    LoadHighScores();
  }
  EXPECT_EQ(HighScores[1][0].Score, 750);
  EXPECT_EQ(HighScores[1][0].Name, "Marlo       ");
  EXPECT_FALSE(PathExists(AppFolder + "hiscore.dat"));
  EXPECT_TRUE(Logged("Could not write hiscore.dat"));
#endif
}

// A link, FIFO or folder in the file's place holds none of the player's
// scores: the tables start from the defaults with a log line, and the save
// puts a real file there (never writing through the link) or says it cannot.
TEST_F(HighScoreTest, SomethingElseInTheFilesPlaceGivesTheDefaultsAndIsReplaced) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no FIFOs, and the tests' run-time cannot make symbolic links there";
#else
  struct Case {
    const char* what;
    // Puts the odd entry at path; only the link uses victim. The FIFO case also guards against a
    // hang, since a plain open for reading waits until somebody writes.
    void (*plant)(const std::string& path, const std::string& victim);
    bool saves;
  } cases[] = {
      {"link", [](const std::string& p, const std::string& v) { std::filesystem::create_symlink(v, p); }, true},
      {"FIFO", [](const std::string& p, const std::string&) { mkfifo(p.c_str(), 0644); }, true},
      {"folder", [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string root = MakeTempFolder(std::string("forces_hiscore_planted_") + c.what);
    AppFolder = root + "game/";
    std::filesystem::create_directories(AppFolder);
    std::string victim = root + "victim";
    // The victim has the full length of a score file, so a load that followed the link would take
    // its bytes for scores.
    WriteFile(victim, std::string(6144, '\x7f'));
    c.plant(AppFolder + "hiscore.dat", victim);
    // A score of 1 cannot be mistaken for the default, so 750 afterwards proves that the load
    // reset the table.
    HighScores[1][0].Score = 1;
    LoadHighScores();
    EXPECT_EQ(HighScores[1][0].Score, 750);
    EXPECT_TRUE(Logged(std::string("Could not read hiscore.dat (is a ") + (c.what == std::string("link") ? "link" : c.what)));
    std::string why;
    EXPECT_EQ(SaveHighScores(&why), c.saves) << why;
    // Neither the load nor the save may change the file the link points to.
    EXPECT_EQ(ReadFile(victim), std::string(6144, '\x7f'));
    if (c.saves) {
      EXPECT_EQ(ReadFile(AppFolder + "hiscore.dat"), HighScoreFileBytes());
    } else {
      EXPECT_EQ(why, AppFolder + "hiscore.dat: is a folder, not a file");
    }
  }
#endif
}

// A real file that could not be read may hold the player's scores: the run
// plays with the defaults, and the save leaves the file alone and says so.
TEST_F(HighScoreTest, AnUnreadableFileIsNeverOverwritten) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no POSIX file modes to make a file unreadable";
#else
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  AppFolder = MakeTempFolder("forces_hiscore_unreadable");
  WriteFile(AppFolder + "hiscore.dat", "the player's scores");
  // Mode 0 refuses reading to the owner too, but not to root, hence the skip above.
  chmod((AppFolder + "hiscore.dat").c_str(), 0);
  LoadHighScores();
  EXPECT_EQ(HighScores[1][0].Score, 750);
  std::string why;
  EXPECT_FALSE(SaveHighScores(&why));
  EXPECT_NE(why.find("left as it was"), std::string::npos) << why;
  // The file is made readable again so that the test can compare its contents.
  chmod((AppFolder + "hiscore.dat").c_str(), 0644);
  EXPECT_EQ(ReadFile(AppFolder + "hiscore.dat"), "the player's scores");
#endif
}
