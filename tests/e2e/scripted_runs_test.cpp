// Whole-game runs of the front end under the harness: every menu page, the
// about screen twice, the console with typed commands, and "Exit", with
// what each screenshot shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/render_device.h"
#include "test_support.h"

namespace {

// Key presses by pass: each key goes down on its pass and up two passes later.
class KeyScript {
 public:
  int Pass = 10;

  void Press(const std::string& key, int gap = 4) {
    Lines += std::to_string(Pass) + " " + key + " down\n";
    Lines += std::to_string(Pass + 2) + " " + key + " up\n";
    Pass += gap;
  }
  void Type(const std::string& word) {
    for (char c : word) {
      if (c == ' ') Press("SPACE");
      else if (c >= 'a' && c <= 'z') Press(std::string(1, static_cast<char>(c - 'a' + 'A')));
      else Press(std::string(1, c));
    }
    Press("RETURN");
  }
  // A screenshot of the pass after the last key has settled, into the run's folder.
  std::string Shot(const std::string& file) {
    Pass += 4;
    std::string arg = std::to_string(Pass) + ":" + file;
    Pass += 2;
    return arg;
  }
  std::string Lines;
};

// A program folder with the game's archives and, when asked, the sample
// packs copied in as a player would install them.
bool PrepareFolder(const std::string& name, bool withPacks, std::string& folder) {
  folder = MakeTempFolder(name);
  if (!CopyGameArchives(folder)) return false;
  if (withPacks)
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SKYRATTLER_BUILD_DIR) + "/sample-packs"))
      std::filesystem::copy_file(entry.path(), folder + entry.path().filename().string());
  return true;
}

GameRun RunKeys(const std::string& folder, const KeyScript& keys, const std::vector<std::string>& shots = {}) {
  return RunScript(folder, keys.Lines, keys.Pass + 200, {.Shots = shots});
}

// Whether a list of texts in the dump holds this one.
bool Holds(const DumpValue& list, const std::string& text) {
  return std::any_of(list.Items.begin(), list.Items.end(), [&](const DumpValue& item) { return item.Chars == text; });
}

// A box of the screen, left and top inside, right and bottom outside.
struct Box {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool Inside(const Box& outer) const {
    return Left >= outer.Left && Top >= outer.Top && Right <= outer.Right && Bottom <= outer.Bottom;
  }
};

std::string Describe(const Box& box) {
  if (box.Empty()) return "nothing";
  return std::to_string(box.Left) + "," + std::to_string(box.Top) + " to " + std::to_string(box.Right) + "," +
         std::to_string(box.Bottom);
}

// A screenshot's colours, the alpha byte left out; empty when it is no picture.
ImagePixels ReadShot(const std::string& path) {
  ImagePixels image;
  std::string error;
  if (!DecodeImage(ReadFile(path), image, error) || image.Width != 640 || image.Height != 480) return {};
  for (uint32_t& pixel : image.Pixels) pixel &= 0xFFFFFF;
  return image;
}

// The smallest box holding every pixel that differs between two shots.
Box Changes(const ImagePixels& from, const ImagePixels& to) {
  Box box{640, 480, 0, 0};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (from.Pixels[size_t(y) * 640 + x] != to.Pixels[size_t(y) * 640 + x]) {
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
      }
  return box;
}

// The share of a box's pixels that differ between two shots.
double ShareChanged(const ImagePixels& from, const ImagePixels& to, const Box& box) {
  int changed = 0;
  for (int y = box.Top; y < box.Bottom; ++y)
    for (int x = box.Left; x < box.Right; ++x)
      changed += from.Pixels[size_t(y) * 640 + x] != to.Pixels[size_t(y) * 640 + x];
  return double(changed) / ((box.Right - box.Left) * (box.Bottom - box.Top));
}

}  // namespace

TEST(FrontEndRuns, EveryPageAboutTwiceConsoleAndExit) {
  std::string folder;
  ASSERT_TRUE(PrepareFolder("frontend-walk", true, folder));
  KeyScript keys;
  std::vector<std::string> shots;
  shots.push_back(keys.Shot("main.png"));
  keys.Press("DOWN");
  keys.Press("DOWN");
  keys.Press("RETURN");  // "Options"
  keys.Press("RETURN");  // sound on (a headless run starts with it off)
  keys.Press("DOWN");
  keys.Press("DOWN");
  keys.Press("RETURN");  // Challenging
  keys.Press("RETURN");  // Insane
  keys.Press("RETURN");  // round to Simple
  keys.Press("RETURN");  // Challenging
  shots.push_back(keys.Shot("options.png"));
  keys.Press("DOWN");
  keys.Press("RETURN");  // "Main Menu"
  keys.Press("RETURN");  // "Modern Mode": the packs bring up the style page
  shots.push_back(keys.Shot("style.png"));
  keys.Press("DOWN");
  keys.Press("RETURN");  // "Mission Style"
  shots.push_back(keys.Shot("chooser.png"));
  keys.Press("DOWN");
  keys.Press("RETURN");  // "Next"
  shots.push_back(keys.Shot("chooser2.png"));
  keys.Press("DOWN");
  keys.Press("DOWN");
  keys.Press("DOWN");
  keys.Press("RETURN");  // "Previous Menu"
  keys.Press("UP");
  keys.Press("RETURN");  // "Main Menu"
  keys.Press("UP");
  keys.Press("UP");
  keys.Press("RETURN");  // "About"
  shots.push_back(keys.Shot("about.png"));
  keys.Press("RETURN");
  keys.Press("DOWN");
  keys.Press("DOWN");
  keys.Press("DOWN");
  keys.Press("RETURN");  // "About" again
  shots.push_back(keys.Shot("about2.png"));
  keys.Press("RETURN");
  keys.Press("GRAVE", 20);
  keys.Type("help");
  keys.Type("weights");
  keys.Type("unlocktricks");
  keys.Type("weights 2");
  keys.Press("RETURN");  // goes to the console, not to "Modern Mode"
  keys.Press("UP");      // the cursor still moves while the console is open
  shots.push_back(keys.Shot("console.png"));
  keys.Press("GRAVE", 20);
  keys.Press("RETURN");  // the console is shut again: "Exit"
  GameRun run = RunKeys(folder, keys, shots);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  const DumpValue& dump = run.Dump;

  EXPECT_TRUE(dump["QuitRequested"].Flag) << ReadFile(folder + "state.json");
  EXPECT_EQ(dump["Screen"].Value, 0);
  EXPECT_EQ(dump["MenuCursor"].Value, 4);
  EXPECT_TRUE(dump["SoundEnabled"].Flag);
  EXPECT_EQ(dump["Difficulty"].Value, 2);
  EXPECT_EQ(dump["PackCount"].Value, 3);
  std::vector<std::string> packFiles;
  for (const DumpValue& file : dump["PackFiles"].Items) packFiles.push_back(file.Chars);
  EXPECT_EQ(packFiles, (std::vector<std::string>{"frostbite.srm", "harvest.srm", "nightshift.srm"}));
  EXPECT_EQ(dump["PackIndex"].Value, 1);
  EXPECT_EQ(dump["PackName"].Chars, "Harvest Patrol");
  EXPECT_FALSE(dump["InStyleMenu"].Flag);
  EXPECT_FALSE(dump["InPackMenu"].Flag);
  EXPECT_FALSE(dump["ConsoleOpen"].Flag);
  EXPECT_EQ(dump["ConsoleBackPos"].Value, 0);
  EXPECT_EQ(dump["ConsoleInput"].Chars, "");
  EXPECT_TRUE(dump["CheatsUnlocked"].Flag);
  EXPECT_EQ(dump["Gravity"].Value, 2);
  for (const char* line : {"help", "Spacebar - Drop Bombs", "weights", "Cheat Codes Enabled", "weights 2",
                           "Gravity Set at 2", "Loading Missions...", "nightshift.srm"})
    EXPECT_TRUE(Holds(dump["ConsoleLines"], line)) << line;

  std::map<std::string, ImagePixels> shot;
  for (const char* name : {"main", "options", "style", "chooser", "chooser2", "about", "about2", "console"}) {
    shot[name] = ReadShot(folder + name + ".png");
    ASSERT_FALSE(shot[name].Pixels.empty()) << name << ".png is no 640 x 480 picture";
  }
  // The main menu is a picture (sky, panel, title, rows), not a blank.
  std::set<uint32_t> colours(shot["main"].Pixels.begin(), shot["main"].Pixels.end());
  EXPECT_GE(colours.size(), 16u);

  // Each page is the one before it with only its own part redrawn: the
  // menu rows, the chooser's pack, the about panel, the console at the top.
  const Box rows{200, 185, 470, 330}, chooser{200, 145, 560, 400}, pack{225, 170, 560, 320},
      panel{64, 145, 576, 416}, picture{96, 155, 352, 283}, aboveOldRows{0, 0, 640, 330};
  struct Step {
    const char* from;
    const char* to;
    Box where;
  } steps[] = {{"main", "options", rows},   {"options", "style", rows}, {"style", "chooser", chooser},
               {"chooser", "chooser2", pack}, {"main", "about", panel},  {"main", "console", aboveOldRows}};
  for (const Step& step : steps) {
    Box changed = Changes(shot[step.from], shot[step.to]);
    EXPECT_FALSE(changed.Empty()) << step.to << " looks just like " << step.from;
    EXPECT_TRUE(changed.Inside(step.where))
        << step.from << " to " << step.to << " changed " << Describe(changed) << ", not only " << Describe(step.where);
  }
  // The about panel shows the crew picture; the second visit may draw the
  // other one, and nothing else changes.
  EXPECT_GT(ShareChanged(shot["main"], shot["about"], picture), 0.5);
  EXPECT_TRUE(Changes(shot["about"], shot["about2"]).Inside(picture));
  // The console's dark back covers the top of the menu, text and all.
  EXPECT_GT(ShareChanged(shot["main"], shot["console"], Box{0, 0, 640, 225}), 0.9);
}

TEST(FrontEndRuns, ModernModeWithoutPacksStartsAtOnce) {
  std::string folder;
  ASSERT_TRUE(PrepareFolder("frontend-nopacks", false, folder));
  KeyScript keys;
  keys.Press("RETURN");
  GameRun run = RunKeys(folder, keys);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  const DumpValue& dump = run.Dump;
  EXPECT_EQ(dump["Screen"].Value, 2) << ReadFile(folder + "state.json");
  EXPECT_EQ(dump["GameStyle"].Value, 0);
  EXPECT_FALSE(dump["InStyleMenu"].Flag);
  EXPECT_EQ(dump["PackCount"].Value, 0);
}

TEST(FrontEndRuns, ConsoleKeyDoesNothingOutsideTheFrontEnd) {
  std::string folder;
  ASSERT_TRUE(PrepareFolder("frontend-grave", false, folder));
  KeyScript keys;
  keys.Press("DOWN");
  keys.Press("RETURN");  // "Classic Mode"
  keys.Press("GRAVE");
  GameRun run = RunKeys(folder, keys);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  const DumpValue& dump = run.Dump;
  EXPECT_EQ(dump["Screen"].Value, 1) << ReadFile(folder + "state.json");
  EXPECT_FALSE(dump["ConsoleOpen"].Flag);
}
