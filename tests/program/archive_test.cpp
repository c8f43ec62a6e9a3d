// The resource archives: what gets unpacked, what is refused with which
// message, and what the clean-up after loading may delete.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"
#include "program/archive.h"
#include "test_support.h"

namespace {

// One table entry and its data. Length and Position change just what the table claims, not the
// bytes stored, so an entry can claim 4 bytes while 3 are there.
struct Member {
  std::string Name;      // copied into the 64-byte field as is (may hold padding)
  std::string Bytes;
  std::optional<int32_t> Length = {};    // default: the real length
  std::optional<int32_t> Position = {};  // default: where the builder puts the bytes
};

// Appends the low bytes of value, lowest first. The unsigned cast keeps the shift well defined for
// negative values: -2 in two bytes becomes FE FF.
void PutInt(std::string& out, int64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((uint64_t(value) >> (8 * i)) & 0xFF);
}

// An archive as the packer lays it out, with every field open to damage.
std::string BuildArchive(const std::vector<Member>& members, int32_t key = ArchiveKey, int lengthSkew = 0,
                         std::optional<int16_t> count = {}) {
  std::string table, data;
  // The header takes 2 + 4 + 4 = 10 bytes and each table entry 4 + 4 + 64 = 72, so the data of a
  // one-member archive starts at offset 82.
  int64_t dataStart = 10 + 72 * int64_t(members.size());
  for (const Member& m : members) {
    // Positions count from 1: the byte at offset 82 has position 83. That is why 0 can stand as a
    // damaged position in the tests.
    int64_t position = m.Position.value_or(int32_t(dataStart + int64_t(data.size()) + 1));
    PutInt(table, m.Length.value_or(int32_t(m.Bytes.size())), 4);
    PutInt(table, position, 4);
    // The zero fill ends a short name. A name of 64 bytes or more fills the field and leaves no
    // zero behind it.
    char name[64] = {};
    std::memcpy(name, m.Name.data(), std::min<size_t>(64, m.Name.size()));
    table.append(name, 64);
    data += m.Bytes;
  }
  std::string out;
  // An explicit count changes the header alone; the table still holds one entry per member.
  PutInt(out, count.value_or(int16_t(members.size())), 2);
  // The total covers header, table and data as really built, so a false member length does not
  // upset it. Only lengthSkew makes it disagree with the file size.
  PutInt(out, 10 + int64_t(table.size() + data.size()) + lengthSkew, 4);
  PutInt(out, key, 4);
  return out + table + data;
}

// Every message names the archive and says what to do (ROOT/ stands for
// the test's own folder).
std::string Advice(const std::string& archive) {
  return "  " + archive +
         " is missing or damaged. Copy graphics.qpk and sound.qpk of the game into that folder again, or "
         "reinstall the game.\n";
}
std::string DecodeMessage(const std::string& archive) { return "Error: Unable to decode binary file." + Advice(archive); }
// These strings are built in the order they are declared, so kAdvice has to stay above the three
// that append it.
const std::string kAdvice = Advice("ROOT/test.qpk");
const std::string kDecode = "Error: Unable to decode binary file." + kAdvice;
const std::string kFormat = "Invalid File Format: This is not a valid file format. The file will not be extracted." + kAdvice;
const std::string kKey = "Invalid Key...: The file's key does not match the key provided by the program." + kAdvice;

// Gives each test an empty game folder inside a root folder of its own, and a way to unpack
// archive bytes and read back what was printed.
class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeTempFolder("archive");
    folder = root + "game/";
    // The game folder is a child of root, so a name that climbs out with ".." would land in root,
    // where a test can look for it.
    std::filesystem::create_directories(folder);
    ConfigureSystem(folder, 1, true);
    // The list is global and outlives a test, so entries of an earlier test would upset the
    // counts.
    ExtractedFiles.clear();
  }

  // Extracts archive bytes stored outside the game folder; returns stderr.
  std::string Extract(const std::string& bytes, int32_t key = ArchiveKey) {
    // The archive lies in root, not in the game folder, so a listing of the game folder shows only
    // what was unpacked or put there by the test.
    WriteFile(root + "test.qpk", bytes);
    testing::internal::CaptureStderr();
    ExtractBRF(root + "test.qpk", folder, key);
    std::string err = testing::internal::GetCapturedStderr();
    // The expected messages are constants and cannot know the test's folder, so each mention of it
    // is swapped for ROOT/ before comparing.
    for (size_t at = err.find(root); at != std::string::npos; at = err.find(root)) err.replace(at, root.size(), "ROOT/");
    return err;
  }

  std::string root, folder;
};

TEST_F(ArchiveTest, ExtractsEveryMemberWithExactBytes) {
  // The explicit length keeps the leading zero byte, at which a plain literal would end. The \r\n
  // would show any text-mode translation of line ends.
  std::string binary("\0\x01\xff\r\n", 5);
  std::string err = Extract(BuildArchive({{"a.bmp", "first"}, {"b.wav", binary}, {"logo.mp3", "tune"}}));
  EXPECT_EQ(err, "");
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"a.bmp", "b.wav", "logo.mp3"}));
  EXPECT_EQ(ReadFile(folder + "b.wav"), binary);
  EXPECT_EQ(ExtractedFiles.size(), 3u);
}

TEST_F(ArchiveTest, RefusalsShowTheirMessageAndWriteNothing) {
  std::string good = BuildArchive({{"a.bmp", "abc"}});
  // The good archive has 10 + 72 + 3 = 85 bytes and its header says 85. Without the last byte the
  // file has 84, and the two disagree.
  std::string truncated = good.substr(0, good.size() - 1);
  // Damage to the size or the key has its own message; bad counts, lengths and positions share the
  // decode message. In "member past the end", 4 bytes from position 83 would need offsets 82 to
  // 85, but the last offset is 84. A count of 30000 would need a table of 2,160,000 bytes.
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"total length one too big", BuildArchive({{"a.bmp", "abc"}}, ArchiveKey, 1), kFormat},
      {"total length one too small", BuildArchive({{"a.bmp", "abc"}}, ArchiveKey, -1), kFormat},
      {"file cut by one byte", truncated, kFormat},
      {"shorter than a header", good.substr(0, 6), kFormat},
      {"empty file", "", kFormat},
      {"wrong key", BuildArchive({{"a.bmp", "abc"}}, ArchiveKey + 1), kKey},
      {"no members", BuildArchive({}), kDecode},
      {"negative member count", BuildArchive({{"a.bmp", "abc"}}, ArchiveKey, 0, -2), kDecode},
      {"table longer than the file", BuildArchive({{"a.bmp", "abc"}}, ArchiveKey, 0, 30000), kDecode},
      {"member length 0", BuildArchive({{"a.bmp", "abc", 0}}), kDecode},
      {"member length negative", BuildArchive({{"a.bmp", "abc", -5}}), kDecode},
      {"position 0", BuildArchive({{"a.bmp", "abc", 3, 0}}), kDecode},
      {"position negative", BuildArchive({{"a.bmp", "abc", 3, INT32_MIN}}), kDecode},
      {"member past the end", BuildArchive({{"a.bmp", "abc", 4}}), kDecode},
      {"position past the end", BuildArchive({{"a.bmp", "abc", 3, 0x7FFFFFF0}}), kDecode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Extract(c.bytes), c.message);
    // The cases share one folder and one list without clearing them, so a file left by one case
    // would also fail the cases after it.
    EXPECT_TRUE(FolderNames(folder).empty());
    EXPECT_TRUE(ExtractedFiles.empty());
  }
}

// Extract would create the archive first, so this test calls ExtractBRF itself and compares with
// the real path instead of ROOT/.
TEST_F(ArchiveTest, MissingArchiveIsTheDecodeMessage) {
  testing::internal::CaptureStderr();
  ExtractBRF(root + "nothing-here.qpk", folder, ArchiveKey);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), DecodeMessage(root + "nothing-here.qpk"));
}

TEST_F(ArchiveTest, NamesThatLeaveTheFolderAreRefused) {
  // Both kinds of slash and the drive colon are refused on every platform, even where they are
  // ordinary characters in a file name. The blank name counts as empty because trailing spaces are
  // dropped.
  const char* names[] = {"../evil.bmp", "..", "sub/evil.bmp", "sub\\evil.bmp", "C:evil.bmp",
                         "/tmp/evil.bmp", "\\evil.bmp", "", "    ", "..\\evil.bmp"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Extract(BuildArchive({{name, "payload"}})), kDecode);
    EXPECT_TRUE(FolderNames(folder).empty());
    // From root/game/, "../evil.bmp" would end up here.
    EXPECT_FALSE(PathExists(root + "evil.bmp"));
  }
}

TEST_F(ArchiveTest, FailureMidwayKeepsEarlierMembersAndStops) {
  // The 99 is claimed in the table only, so the header total still fits and the fault shows first
  // when b.bmp's turn comes. By then a.bmp is on disk, and the sound c.bmp is not reached.
  std::string bytes = BuildArchive({{"a.bmp", "one"}, {"b.bmp", "two", 99}, {"c.bmp", "three"}});
  EXPECT_EQ(Extract(bytes), kDecode);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"a.bmp"});
  // The same outcome through a bad name. a.bmp is still there from the first run and is simply
  // replaced.
  bytes = BuildArchive({{"a.bmp", "one"}, {"../b.bmp", "two"}, {"c.bmp", "three"}});
  EXPECT_EQ(Extract(bytes), kDecode);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"a.bmp"});
}

TEST_F(ArchiveTest, NamesLosePaddingAndAFullFieldIsAllName) {
  // 60 + 4 = 64 characters fill the field with no closing zero. Reading on to the next zero would
  // run into the following entry.
  std::string full = std::string(60, 'n') + ".bmp";
  // The name ends at the first zero, which cuts off "junk"; then the trailing spaces go, leaving
  // "hit.wav".
  std::string padded = std::string("hit.wav   ") + std::string(10, '\0') + "junk";
  EXPECT_EQ(Extract(BuildArchive({{padded, "x"}, {full, "y"}, {"spaced.bmp" + std::string(54, ' '), "z"}})), "");
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"hit.wav", full, "spaced.bmp"}));
}

TEST_F(ArchiveTest, ExistingFilesAreReplacedWhole) {
  // The old file is longer than its replacement, so writing over it in place would leave a tail of
  // the old bytes.
  WriteFile(folder + "a.bmp", std::string(1000, 'o'));
  WriteFile(root + "outside.bmp", "keep me");
  // The tests' run-time cannot make symbolic links on Windows: there the
  // member only replaces nothing.
#ifndef _WIN32
  std::filesystem::create_symlink(root + "outside.bmp", folder + "link.bmp");
#endif
  EXPECT_EQ(Extract(BuildArchive({{"a.bmp", "short"}, {"link.bmp", "mine"}, {"a.bmp", "later"}})), "");
  EXPECT_EQ(ReadFile(folder + "a.bmp"), "later");
  // The link itself has to be replaced. Writing through it would change a file outside the game
  // folder.
  EXPECT_EQ(ReadFile(root + "outside.bmp"), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(folder + "link.bmp"));
  EXPECT_EQ(ReadFile(folder + "link.bmp"), "mine");
  // Three members were written but a.bmp came twice, and a name is listed once.
  EXPECT_EQ(ExtractedFiles.size(), 2u);
}

TEST_F(ArchiveTest, TargetFolderWithoutSeparatorAndBackslashPaths) {
  WriteFile(root + "test.qpk", BuildArchive({{"a.bmp", "abc"}}));
  // Without the final slash the separator has to be supplied, or the file would become "gamea.bmp"
  // in root.
  std::string bare = folder.substr(0, folder.size() - 1);
  ExtractBRF(root + "test.qpk", bare, ArchiveKey);
  EXPECT_EQ(ReadFile(folder + "a.bmp"), "abc");
  // Removed so that the next check can pass only if the second call writes the file again.
  std::filesystem::remove(folder + "a.bmp");
  // The path steps into the game folder and back out to root. It resolves on Linux only if
  // backslashes are turned into slashes first.
  ExtractBRF(bare + "\\..\\test.qpk", bare + "\\", ArchiveKey);
  EXPECT_EQ(ReadFile(folder + "a.bmp"), "abc");
}

TEST_F(ArchiveTest, CleanUpDeletesOnlyWhatThisRunExtracted) {
  // One file of the player's own for each kind that can be unpacked: deleting by extension instead
  // of by the list of extracted files would take these too.
  for (const char* own : {"mine.bmp", "mine.wav", "mine.png", "mine.ico", "mine.mp3"}) WriteFile(folder + own, "own");
  WriteFile(folder + "notes.txt", "own");
  Extract(BuildArchive({{"ship.BMP", "1"}, {"boom.wav", "2"}, {"console.png", "3"}, {"logo.mp3", "4"},
                        {"app.Ico", "5"}}));
  // Neither 3 nor 0 names a group to delete, so all 6 own and 5 extracted files remain, 11 in all.
  DeleteExtractedFiles(3);
  DeleteExtractedFiles(0);
  EXPECT_EQ(FolderNames(folder).size(), 11u);
  // Group 1 takes the extracted pictures, sounds and icon, whatever the case of their extensions,
  // and leaves the mp3 for group 2.
  DeleteExtractedFiles(1);
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"logo.mp3", "mine.bmp", "mine.ico", "mine.mp3",
                                                           "mine.png", "mine.wav", "notes.txt"}));
  DeleteExtractedFiles(2);
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"mine.bmp", "mine.ico", "mine.mp3", "mine.png",
                                                           "mine.wav", "notes.txt"}));
}

// Only the kinds the loaders read and the clean-up deletes are written; a
// member of any other kind ends the unpacking with the decode message, the
// members before it staying as a failure midway leaves them.
TEST_F(ArchiveTest, MembersOfOtherKindsAreRefused) {
  // The last extension decides, so "picture.bmp.txt" is refused, and "bmp" without a dot has none.
  for (const char* name : {"hiscore.dat", "sound.qpk", "evil.srm", "debug.txt", "picture.bmp.txt", "bmp",
                           "noextension", "x.bm"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Extract(BuildArchive({{"first.bmp", "ok"}, {name, "payload"}, {"after.wav", "never"}})), kDecode);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"first.bmp"});
    // File and list entry are cleared so that the next name has to prove again that first.bmp gets
    // unpacked.
    std::filesystem::remove(folder + "first.bmp");
    ExtractedFiles.clear();
  }
  // The kind is matched without regard to case. Two dots inside a longer name are no step to the
  // parent folder, so a plain search for ".." would refuse too much.
  EXPECT_EQ(Extract(BuildArchive({{"A.BMP", "1"}, {"b.Wav", "2"}, {"c.PNG", "3"}, {"d.ico", "4"}, {"e.mP3", "5"},
                                  {"v1..2.bmp", "6"}, {"..hidden.bmp", "7"}})),
            "");
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"..hidden.bmp", "A.BMP", "b.Wav", "c.PNG", "d.ico",
                                                           "e.mP3", "v1..2.bmp"}));
}

// The packer lays members end to end. Members sharing bytes come only from a
// crafted archive, such as hundreds of members over one region that would
// write until the disk is full: the first overlap ends the unpacking.
TEST_F(ArchiveTest, OverlappingMembersAreRefused) {
  std::string region(1000, 'r');
  int32_t start = 10 + 72 * 3 + 1;
  struct Case {
    const char* what;
    int32_t secondLength, secondPosition;
  } cases[] = {
      {"the same region", 1000, start},
      {"starting inside", 10, start + 999},
      {"ending inside", 2, start - 1},
      {"covering it", 1002, start - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // b.bmp stores no bytes of its own; only its table entry claims some. The two members before
    // it are already written when it is refused.
    std::string bytes = BuildArchive({{"pad.bmp", "p"}, {"a.bmp", region}, {"b.bmp", "", c.secondLength, c.secondPosition}});
    EXPECT_EQ(Extract(bytes), kDecode);
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"a.bmp", "pad.bmp"}));
    for (const std::string& name : FolderNames(folder)) std::filesystem::remove(folder + name);
    ExtractedFiles.clear();
  }
  // Touching ends are no overlap, also when the table lists the later bytes first.
  int32_t data = 10 + 72 * 2 + 1;
  // The data starts at position 155. a.bmp claims 155 to 158 and b.bmp 159 to 162, so they touch
  // without sharing a byte. The stored order is "xxxx" then "yyyy", hence each file gets the bytes
  // given with the other.
  EXPECT_EQ(Extract(BuildArchive({{"b.bmp", "xxxx", 4, data + 4}, {"a.bmp", "yyyy", 4, data}})), "");
  EXPECT_EQ(ReadFile(folder + "a.bmp"), "xxxx");
  EXPECT_EQ(ReadFile(folder + "b.bmp"), "yyyy");
}

TEST_F(ArchiveTest, AMemberNeverOverwritesItsOwnArchive) {
  std::string bytes = BuildArchive({{"a.bmp", "abc"}, {"graphics.qpk", "xyz"}});
  WriteFile(folder + "graphics.qpk", bytes);
  testing::internal::CaptureStderr();
  ExtractBRF(folder + "graphics.qpk", folder, ArchiveKey);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), DecodeMessage(folder + "graphics.qpk"));
  // The archive has to survive byte for byte, although a member carries its name and it lies in
  // the target folder.
  EXPECT_EQ(ReadFile(folder + "graphics.qpk"), bytes);
  EXPECT_EQ(ReadFile(folder + "a.bmp"), "abc");
}

TEST_F(ArchiveTest, SecondArchiveMissingGivesOneMessageAfterTheFirstUnpacked) {
  WriteFile(folder + "graphics.qpk", BuildArchive({{"a.bmp", "abc"}}));
  testing::internal::CaptureStderr();
  ExtractBRF(folder + "graphics.qpk", folder, ArchiveKey);
  ExtractBRF(folder + "sound.qpk", folder, ArchiveKey);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), DecodeMessage(folder + "sound.qpk"));
  EXPECT_EQ(ReadFile(folder + "a.bmp"), "abc");
}

// The packer is the other half of the format: what it writes, the game
// unpacks unchanged, and what the game would refuse, it will not write.
class PackerTest : public ArchiveTest {
 protected:
  // The base set-up has to be called by hand, since this override replaces it. A skip raised here
  // keeps the test body from running.
  void SetUp() override {
    ArchiveTest::SetUp();
#ifdef _WIN32
    GTEST_SKIP() << "the packer is a tool of the Linux build, not built for Windows";
#endif
  }
  // Returns the shell's status, of which only zero or not zero matters here. The single quotes
  // keep backslashes literal, so the paths must not hold a single quote themselves.
  int Pack(const std::string& output, const std::vector<std::string>& inputs) {
    std::string command = std::string(SKYRATTLER_BUILD_DIR) + "/tools/packer/qpkpack '" + output + "'";
    for (const std::string& input : inputs) command += " '" + input + "'";
    return std::system((command + " 2>/dev/null").c_str());
  }
};

TEST_F(PackerTest, PackedFilesComeBackUnchanged) {
  std::string in = root + "in/";
  std::filesystem::create_directories(in);
  std::string big(200000, '\0');
  // The pattern repeats every 251 bytes, which does not line up with block sizes that are powers
  // of two, so a lost or swapped block would show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 % 251);
  WriteFile(in + "big.bmp", big);
  WriteFile(in + "logo.mp3", "tune");
  ASSERT_EQ(Pack(root + "out.qpk", {in + "big.bmp", in + "logo.mp3"}), 0);
  std::string first = ReadFile(root + "out.qpk");
  // Packing again over the existing output must give the same bytes: nothing is appended and
  // nothing varies between runs.
  ASSERT_EQ(Pack(root + "out.qpk", {in + "big.bmp", in + "logo.mp3"}), 0);
  EXPECT_EQ(ReadFile(root + "out.qpk"), first);
  // The member count 2, low byte first.
  EXPECT_EQ(first.substr(0, 2), std::string("\x02\x00", 2));
  testing::internal::CaptureStderr();
  ExtractBRF(root + "out.qpk", folder, ArchiveKey);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ReadFile(folder + "big.bmp"), big);
  EXPECT_EQ(ReadFile(folder + "logo.mp3"), "tune");
}

TEST_F(PackerTest, RefusesWhatTheGameCouldNotUnpack) {
  std::string in = root + "in/";
  std::filesystem::create_directories(in);
  // 59 + 4 = 63 characters, which leaves room for a closing zero in the 64-byte field.
  WriteFile(in + std::string(59, 'a') + ".bmp", "ok");
  WriteFile(in + "notes.txt", "not a game file");
  WriteFile(in + std::string(64, 'b'), "too long");
  WriteFile(in + "empty.wav", "");
  // On Linux a backslash is an ordinary character, so this file can exist, but the game would
  // refuse its name.
  WriteFile(in + "back\\slash.bmp", "x");
  EXPECT_EQ(Pack(root + "ok.qpk", {in + std::string(59, 'a') + ".bmp"}), 0);
  EXPECT_NE(Pack(root + "kind.qpk", {in + "notes.txt"}), 0);
  EXPECT_NE(Pack(root + "long.qpk", {in + std::string(64, 'b')}), 0);
  EXPECT_NE(Pack(root + "empty.qpk", {in + "empty.wav"}), 0);
  EXPECT_NE(Pack(root + "slash.qpk", {in + "back\\slash.bmp"}), 0);
  EXPECT_NE(Pack(root + "missing.qpk", {in + "no-such-file.bmp"}), 0);
  EXPECT_NE(Pack(root + "nothing.qpk", {}), 0);
  // A refusal must not leave a partial archive behind either.
  for (const char* refused : {"kind.qpk", "long.qpk", "empty.qpk", "slash.qpk", "missing.qpk", "nothing.qpk"})
    EXPECT_FALSE(PathExists(root + refused)) << refused;
}

}  // namespace
