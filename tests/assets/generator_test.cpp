// The generator gives the same bytes from the same sources, and a broken
// source stops it with a message instead of a half-made set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets_fixture.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {
// Runs the asset generator as a separate program and judges it by its exit status, output files
// and error text. One test regenerates the real sources and compares the result with the built
// set; the other spoils a copy of the sources, one case at a time, and expects a refusal.
// CopyOfAssets and AppendLine prepare those copies, so the source tree itself stays unchanged.
const std::string Generator = BuildDir + "/tools/assetgen/assetgen";

std::string CopyOfAssets(const std::string& name) {
  std::string folder = MakeTempFolder(name) + "assets";
  fs::copy(SourceDir + "/assets", folder, fs::copy_options::recursive);
  return folder;
}

void AppendLine(const std::string& path, const std::string& line) {
  std::ofstream(path, std::ios::app) << line << "\n";
}
}  // namespace

TEST(Generator, SameSourcesGiveTheSameBytes) {
  std::string out = MakeTempFolder("regenerated");
  ASSERT_EQ(RunProgram({Generator, SourceDir + "/assets", out}), 0);
  std::string built = BuildDir + "/assets-generated/";
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    std::string rel = fs::relative(entry.path(), out).string();
    if (!entry.is_regular_file() || rel.rfind("work/", 0) == 0) continue;
    // Comparing inside EXPECT_TRUE keeps the files' binary contents out of the failure message,
    // where EXPECT_EQ would print them.
    EXPECT_TRUE(ReadFile(built + rel) == ReadFile(entry.path().string())) << rel << " differs";
    ++compared;
  }
  // Without this count an empty output folder would pass, as the loop would compare nothing.
  EXPECT_EQ(compared, 42) << "22 pictures, 16 sounds and the four icons (two for the desktop, two for the web page)";
}

TEST(Generator, BrokenSourcesStopItWithTheirName) {
  struct Case {
    const char* What;
    const char* File;
    const char* Line;
    const char* Named;
  };
  // A Line may hold a newline to open a section first, as the [miss] case does, so that the bad
  // value lands under it.
  const Case cases[] = {
      {"colour that is not hex", "palette.txt", "haze 12zz45", "palette.txt"},
      {"pixel map key with no colour", "pixmaps/soldier.txt", "key q no_such_colour", "no_such_colour"},
      {"sound value that is not a number", "sounds.txt", "[miss]\nlength_s = long", "sounds.txt"},
      {"announcer line missing its text", "speech.txt", "ready.wav | rms | 100", "speech.txt"},
      {"voice flite would fetch", "speech.txt", "ready.wav | http://example.org/v.flitevox | 100 | Ready", "no flite voice"},
      {"note that is not a note", "tunes.txt", "[title]\nlead: H9:2", "H9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string assets = CopyOfAssets("broken");
    AppendLine(assets + "/" + c.File, c.Line);
    std::string errors;
    // Status 1 means the generator itself gave up; RunProgram returns -1 for a crash or a failed
    // start.
    EXPECT_EQ(RunProgram({Generator, assets, MakeTempFolder("broken-out")}, &errors), 1);
    EXPECT_NE(errors.find(c.Named), std::string::npos) << errors;
  }
  std::string errors;
  EXPECT_EQ(RunProgram({Generator, "/nonexistent/assets", MakeTempFolder("no-assets")}, &errors), 1);
  EXPECT_NE(errors.find("no assets folder"), std::string::npos) << errors;
}
