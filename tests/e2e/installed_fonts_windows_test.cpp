// The faces the Windows game draws with are the DejaVu files in the fonts
// folder beside it, whatever the system has installed (Windows has no
// fontconfig to prefer other faces, which the desktop's form of this test
// sets up): a copy of the game unpacked elsewhere draws the build's
// pictures, and a copy unpacked without its fonts folder ends with the
// reason instead of running with no texts at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// A copy of the game in a folder of its own, its faces beside it or not.
std::string UnpackedGame(const std::string& name, bool withFaces) {
  std::string folder = MakeTempFolder(name);
  fs::copy_file(SKYRATTLER_EXE, folder + "skyrattler.exe");
  if (withFaces) fs::copy(fs::path(SKYRATTLER_BUILD_DIR) / "fonts", folder + "fonts");
  EXPECT_TRUE(CopyGameArchives(folder));
  return folder;
}

struct Pictures {
  GameEnd Run;
  std::vector<std::string> Shots;
};

// The console on the menu and a game's HUD, console and messages, from the
// web test's session.
Pictures SessionPictures(const std::string& folder, const std::string& exe) {
  GameLaunch launch{{"--frames", "460", "--keys", SKYRATTLER_SOURCE_DIR "/web/test/session.keys", "--screenshot",
                     "70:" + folder + "../menu.png", "--screenshot", "450:" + folder + "../game.png"}};
  launch.Exe = exe;
  BackgroundGame game = StartGame(folder, launch);
  Pictures pictures{WaitForGame(game, 60), {}};
  for (const char* shot : {"../menu.png", "../game.png"}) {
    pictures.Shots.push_back(ReadFile(folder + shot));
    fs::remove(folder + shot);
  }
  return pictures;
}

}  // namespace

TEST(InstalledFonts, TheFacesBesideTheGameDrawItsTextsAndWithoutThemItSaysSo) {
  std::string built = MakeTempFolder("fonts-built");
  ASSERT_TRUE(CopyGameArchives(built));
  Pictures expected = SessionPictures(built, "");
  ASSERT_EQ(expected.Run.ExitCode, 0) << expected.Run.Stderr;

  std::string unpacked = UnpackedGame("fonts-unpacked", true);
  Pictures elsewhere = SessionPictures(unpacked, unpacked + "skyrattler.exe");
  EXPECT_EQ(elsewhere.Run.ExitCode, 0) << elsewhere.Run.Stderr;
  for (size_t i = 0; i < expected.Shots.size(); ++i) {
    EXPECT_FALSE(expected.Shots[i].empty());
    EXPECT_TRUE(expected.Shots[i] == elsewhere.Shots[i]) << "picture " << i << " differs in an unpacked copy";
  }

  std::string faceless = UnpackedGame("fonts-missing", false);
  Pictures none = SessionPictures(faceless, faceless + "skyrattler.exe");
  EXPECT_EQ(none.Run.ExitCode, 1) << "a game without its faces ran on without texts";
  EXPECT_NE(none.Run.Stderr.find("No face for the font"), std::string::npos) << none.Run.Stderr;
  EXPECT_NE(none.Run.Stderr.find("fonts/DejaVuSans"), std::string::npos) << none.Run.Stderr;
  EXPECT_NE(ReadFile(faceless + "debug.txt").find("No face for the font"), std::string::npos) << "no trace in the log";
}

TEST(InstalledFonts, OtherPreferredFacesLeaveThePictureAlone) {
  GTEST_SKIP() << "Windows has no fontconfig that could prefer other faces: the game opens the faces beside it by name";
}
