// The console history, the log file and the fatal error block.
#include <gtest/gtest.h>

#include <filesystem>

#include "log/log.h"
#include "platform/system.h"
#include "test_support.h"

namespace {

// Both the folder and the history are global, so each test points the log at an empty folder and
// wipes the lines left by earlier tests.
void FreshLog(const std::string& name) {
  AppFolder = MakeTempFolder(name);
  for (std::string& line : ConsoleLines) line.clear();
}

}  // namespace

TEST(WriteConsole, HistoryMovesUpAndLogKeepsEveryLine) {
  FreshLog("log-history");
  WriteConsole("a", 1);
  // The second argument is the number of line ends. With 2, an empty line follows "b", which moves
  // "b" up to 58 and "a" to 57.
  WriteConsole("b", 2);
  EXPECT_EQ(ConsoleLines[57], "a");
  EXPECT_EQ(ConsoleLines[58], "b");
  EXPECT_EQ(ConsoleLines[59], "");
  // The history ends at 59; the entry after it must stay untouched.
  EXPECT_EQ(ConsoleLines[60], "");
  EXPECT_EQ(ReadFile(AppFolder + "debug.txt"), "a\r\nb\r\n\r\n");

  FreshLog("log-overflow");
  for (int i = 1; i <= 62; ++i) WriteConsole("line " + std::to_string(i), 1);
  EXPECT_EQ(ConsoleLines[0], "line 3");
  EXPECT_EQ(ConsoleLines[59], "line 62");
  std::string log = ReadFile(AppFolder + "debug.txt");
  EXPECT_EQ(log.rfind("line 1\r\n", 0), 0u);
  EXPECT_NE(log.find("line 62\r\n"), std::string::npos);
}

TEST(PrepareFramework, StartsANewLogWithItsHeader) {
  std::string folder = MakeTempFolder("log-header");
  WriteFile(folder + "debug.txt", "old run\r\n");
  ConfigureSystem(folder, 0, true);
  PrepareFramework();
  std::string log = ReadFile(folder + "debug.txt");
  EXPECT_EQ(log.find("old run"), std::string::npos);
  EXPECT_EQ(log.rfind("Skyrattler DX (Using DirectX 8.1 Framework)\r\nVersion 1.0\r\n", 0), 0u);
  // Puts the global settings back, so later tests do not run with this folder.
  ConfigureSystem("", 0, false);
}

TEST(D3DErrorText, KnownCodesHaveTheirTextOthersNone) {
  // The code does not fit a positive 32-bit number. As a signed value it is -2005530520, the form
  // in which the error block prints it.
  EXPECT_EQ(D3DErrorText(static_cast<int32_t>(0x88760868)),
            "D3DERR_DEVICELOST: The device is lost and cannot be restored at the current time, so rendering is not possible.");
  EXPECT_EQ(D3DErrorText(0), "D3D_OK: No error occurred.");
  EXPECT_EQ(D3DErrorText(53), "");
  // A code close to known ones also gives an empty text; there is no nearest match.
  EXPECT_EQ(D3DErrorText(static_cast<int32_t>(0x88760820)), "");
}

TEST(ReportErrorDeathTest, WritesTheBlockAndEnds) {
  FreshLog("log-error");
  std::string folder = AppFolder;
  EXPECT_EXIT(
      {
        try {
          throw GameError(static_cast<int32_t>(0x88760868), "lost", "Display");
        } catch (...) {
          // ReportError is given only the place. The number and the source come from the exception
          // being handled, so it must be called inside a catch block.
          ReportError("modD3D.PrepareFrame()");
        }
      },
      testing::ExitedWithCode(1), "");
  // For a known code the description is the table's text, and the exception's own "lost" does not
  // appear.
  EXPECT_EQ(ReadFile(folder + "debug.txt"),
            "Error #-2005530520 in modD3D.PrepareFrame()\r\n"
            "Description: D3DERR_DEVICELOST: The device is lost and cannot be restored at the current time, so "
            "rendering is not possible.\r\n"
            "Source: Display\r\n\r\n");
}

// A box's text is never lost: it goes to stderr and into the history and
// the log, and boxes from before the log started follow its header.
TEST(ShowMessage, EveryBoxReachesStderrAndTheLogAfterTheHeader) {
  std::string folder = MakeTempFolder("log-boxes");
  ConfigureSystem(folder, 0, true);
  // An empty folder means that the log has not started, so the first box has to be kept back until
  // PrepareFramework runs.
  AppFolder.clear();
  testing::internal::CaptureStderr();
  ShowMessage("This is not a valid file format.\rThe file will not be extracted.", "Invalid File Format",
              MessageIcon::Critical);
  EXPECT_FALSE(PathExists(folder + "debug.txt")) << "a box before the log started wrote it";
  PrepareFramework();
  // Each carriage return and line feed becomes a space, so the two line ends show up as four
  // spaces.
  ShowMessage("Err: 53\r\n\r\n", "Skyrattler DX", MessageIcon::Information);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Invalid File Format: This is not a valid file format. The file will not be extracted.\n"
            "Skyrattler DX: Err: 53    \n");
  std::string log = ReadFile(folder + "debug.txt");
  // The header ends at the first empty line, so the early box must be found beyond this point.
  size_t header = log.find("\r\n\r\n");
  size_t early = log.find("Invalid File Format: This is not a valid file format. The file will not be extracted.\r\n");
  ASSERT_NE(early, std::string::npos) << log;
  EXPECT_GT(early, header) << log;
  // The search starts at the first box, which proves that the two boxes are logged in the order
  // they were shown.
  EXPECT_NE(log.find("Skyrattler DX: Err: 53    \r\n", early), std::string::npos) << log;
  EXPECT_EQ(ConsoleLines[59], "Skyrattler DX: Err: 53    ");
  ConfigureSystem("", 0, false);
}

// The log goes only into its own file: whatever stood at its name before the
// run is removed, and a link or second name planted later is refused.
TEST(PrepareFramework, ALinkOrFifoAtTheLogsNameIsRemovedNotWrittenThrough) {
#ifdef _WIN32
  GTEST_SKIP() << "the tests' run-time cannot make symbolic links on Windows";
#else
  std::string root = MakeTempFolder("log-links");
  std::string folder = root + "game/";
  std::filesystem::create_directories(folder);
  WriteFile(root + "victim", "keep");
  std::filesystem::create_symlink(root + "victim", folder + "debug.txt");
  ConfigureSystem(folder, 0, true);
  PrepareFramework();
  EXPECT_EQ(ReadFile(root + "victim"), "keep");
  // symlink_status looks at the name itself and does not follow a link, so a regular file here
  // means that the link was replaced.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder + "debug.txt")));
  std::filesystem::remove(folder + "debug.txt");
  // A hard link is a regular file too, so checking for symbolic links alone would let this write
  // reach the other file.
  std::filesystem::create_hard_link(root + "victim", folder + "debug.txt");
  EXPECT_FALSE(TryWriteConsole("into the victim?", 1));
  EXPECT_EQ(ReadFile(root + "victim"), "keep");
  // The refused line is missing from the file only; the history on screen still shows it.
  EXPECT_EQ(ConsoleLines[59], "into the victim?");
  ConfigureSystem("", 0, false);
#endif
}
