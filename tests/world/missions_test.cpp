// Mission packs: the start-up scan with its console lines, and the reading
// of one pack's four records, bad lengths and short files included.
#include <cstdio>
#include <filesystem>

#include "screens/frontend_fixture.h"

namespace {

// Overwrites a record's two-byte length, low byte first, leaving its text alone. Records are 128
// bytes apart, so record 1 has its length at bytes 128 and 129; 30000 (0x7530) is stored as 30 75,
// and -1 as FF FF.
void SetLength(std::string& bytes, size_t record, int16_t length) {
  bytes[record * 128] = static_cast<char>(length & 0xFF);
  bytes[record * 128 + 1] = static_cast<char>((length >> 8) & 0xFF);
}

void Read(const std::string& bytes) {
  ReadPackRecords(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST_F(FrontEndTest, ScanWithoutPacksEchoesTheEmptyNameOnce) {
  WriteFile(AppFolder + "readme.txt", "not a pack");
  LoadMissionPacks();
  EXPECT_EQ(PackCount, 0);
  EXPECT_TRUE(PackFiles[0].empty());
  EXPECT_HISTORY({" ", 1}, {"Loading Missions...", 2}, {"", 1});
  EXPECT_EQ(ReadFile(AppFolder + "debug.txt"), " \r\nLoading Missions...\r\n\r\n\r\n");
}

TEST_F(FrontEndTest, ScanStoresPackNamesInListingOrder) {
  // Written out of order on purpose: the expected list has capitals before small letters. C.SRM
  // shows that the ending matches in either case, while notes.srm.txt ends differently and
  // folder.srm is a directory, so neither counts.
  for (const char* name : {"b.srm", "a.srm", "C.SRM", "notes.srm.txt"}) WriteFile(AppFolder + name, PackBytes("x", "", "", 0));
  std::filesystem::create_directory(AppFolder + "folder.srm");
  LoadMissionPacks();
  ASSERT_EQ(PackCount, 3);
  EXPECT_EQ(std::vector<std::string>(PackFiles, PackFiles + 4), (std::vector<std::string>{"C.SRM", "a.srm", "b.srm", ""}));
  EXPECT_HISTORY({" ", 1}, {"Loading Missions...", 2}, {"C.SRM", 1}, {"a.srm", 1}, {"b.srm", 1});
}

TEST_F(FrontEndTest, ScanKeepsAtMost255PacksButEchoesAll) {
  // The names run from m000 to m256, two more than are kept. The last stored is m254 at index 254;
  // m255 and m256 appear only in the history.
  for (int i = 0; i < 257; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "m%03d.srm", i);
    WriteFile(AppFolder + name, "");
  }
  LoadMissionPacks();
  EXPECT_EQ(PackCount, 255);
  EXPECT_EQ(PackFiles[254], "m254.srm");
  EXPECT_TRUE(PackFiles[255].empty());
  EXPECT_HISTORY({"m254.srm", 1}, {"m255.srm", 1}, {"m256.srm", 1});
  // Standing on the last stored pack, there is no next one, although two more files lie in the
  // folder.
  PackIndex = 254;
  EXPECT_FALSE(NextPackExists());
}

// The four records start at bytes 0, 128, 256 and 384, each text behind a two-byte length, which
// leaves 126 bytes for text. The mark takes bytes 384 and 385, so a file of 386 bytes is enough
// and one of 385 gives 0. Cut at 260, the comments have their length but only two of eight
// letters, and the whole text comes out empty rather than shortened.
TEST_F(FrontEndTest, PackRecordsAreRead) {
  struct Case {
    const char* What;
    std::string Bytes;
    std::string Name, Author, Comments;
    int16_t Completed;
  } cases[] = {
      {"plain pack", PackBytes("Harvest Patrol", "Sprocket", "Mind the tanks", 1), "Harvest Patrol", "Sprocket",
       "Mind the tanks", 1},
      {"empty texts, mark -1", PackBytes("", "", "", -1), "", "", "", -1},
      {"mark 2", PackBytes("N", "A", "C", 2), "N", "A", "C", 2},
      {"longest text", PackBytes(std::string(126, 'n'), "", "", 0), std::string(126, 'n'), "", "", 0},
      {"only the header is needed", PackBytes("N", "A", "C", 1).substr(0, 386), "N", "A", "C", 1},
      {"too short for the mark", PackBytes("N", "A", "C", 1).substr(0, 385), "N", "A", "C", 0},
      {"ends inside the comments", PackBytes("N", "A", "Comments", 1).substr(0, 260), "N", "A", "", 0},
      {"ends inside the first length", std::string("\x05", 1), "", "", "", 0},
      {"empty file", "", "", "", "", 0},
      {"single-byte text kept as it is", PackBytes("Caf\xE9 \x80", "", "", 0), "Caf\xE9 \x80", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Values no case expects, so that a field the reader leaves untouched fails the test.
    PackName = PackAuthor = PackComments = "stale";
    PackCompleted = 7;
    Read(c.Bytes);
    EXPECT_EQ(PackName, c.Name);
    EXPECT_EQ(PackAuthor, c.Author);
    EXPECT_EQ(PackComments, c.Comments);
    EXPECT_EQ(PackCompleted, c.Completed);
  }
}

TEST_F(FrontEndTest, BadLengthsAreCutToTheRecord) {
  std::string bytes = PackBytes("", "", "", 0);
  // Fills all 126 text bytes of each record behind its length, at 2, 130 and 258, so the result
  // shows exactly where the reader stops.
  bytes.replace(2, 126, std::string(126, 'a'));
  bytes.replace(130, 126, std::string(126, 'b'));
  bytes.replace(258, 126, std::string(126, 'c'));
  // 127 is the first length too long for a record; the negative ones must also give the full 126
  // letters, not an empty text.
  for (int16_t length : {int16_t(127), int16_t(30000), int16_t(-1), int16_t(-32768)}) {
    SCOPED_TRACE(length);
    SetLength(bytes, 0, length);
    SetLength(bytes, 1, length);
    SetLength(bytes, 2, length);
    Read(bytes);
    EXPECT_EQ(PackName, std::string(126, 'a'));
    EXPECT_EQ(PackAuthor, std::string(126, 'b'));
    EXPECT_EQ(PackComments, std::string(126, 'c'));
  }
}

TEST_F(FrontEndTest, LoadPackInfoReadsTheShownPackOrShowsNothing) {
  WriteFile(AppFolder + "one.srm", PackBytes("One", "Mudlark", "First", 1));
  WriteFile(AppFolder + "two.srm", PackBytes("Two", "", "", 0));
  PackFiles[0] = "one.srm";
  PackFiles[1] = "two.srm";
  PackFiles[2] = "gone.srm";
  PackCount = 3;
  PackIndex = 1;
  LoadPackInfo();
  EXPECT_EQ(PackName, "Two");
  // Pack one is loaded last because all its fields are filled: the loop below then proves that a
  // failed load clears them.
  PackIndex = 0;
  LoadPackInfo();
  EXPECT_EQ(std::vector<std::string>({PackName, PackAuthor, PackComments}),
            std::vector<std::string>({"One", "Mudlark", "First"}));
  EXPECT_EQ(PackCompleted, 1);
  // Removed since start-up, or no name at all: empty texts and 0.
  for (int16_t index : {2, 3}) {
    PackIndex = index;
    LoadPackInfo();
    EXPECT_EQ(PackName + PackAuthor + PackComments, "") << index;
    EXPECT_EQ(PackCompleted, 0) << index;
  }
}
