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
  // A screenshot of the pass after the last key has settled.
  std::string Shot(const std::string& file) {
    Pass += 4;
    std::string arg = std::to_string(Pass) + ":" + file;
    Pass += 2;
    return arg;
  }
  std::string Lines;
};

bool Has(const std::string& dump, const std::string& entry) { return dump.find(entry) != std::string::npos; }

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

GameRun RunScript(const std::string& folder, const KeyScript& keys, std::vector<std::string> shots) {
  WriteFile(folder + "keys.txt", keys.Lines);
  std::vector<std::string> args = {"--virtual-clock", "16", "--seed", "1", "--keys", folder + "keys.txt",
                                   "--frames", std::to_string(keys.Pass + 200), "--dump-state",
                                   folder + "state.json"};
  for (const std::string& shot : shots) {
    args.push_back("--screenshot");
    args.push_back(shot);
  }
  return RunGame(folder, args);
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
  shots.push_back(keys.Shot(folder + "main.png"));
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
  shots.push_back(keys.Shot(folder + "options.png"));
  keys.Press("DOWN");
  keys.Press("RETURN");  // "Main Menu"
  keys.Press("RETURN");  // "Modern Mode": the packs bring up the style page
  shots.push_back(keys.Shot(folder + "style.png"));
  keys.Press("DOWN");
  keys.Press("RETURN");  // "Mission Style"
  shots.push_back(keys.Shot(folder + "chooser.png"));
  keys.Press("DOWN");
  keys.Press("RETURN");  // "Next"
  shots.push_back(keys.Shot(folder + "chooser2.png"));
  keys.Press("DOWN");
  keys.Press("DOWN");
  keys.Press("DOWN");
  keys.Press("RETURN");  // "Previous Menu"
  keys.Press("UP");
  keys.Press("RETURN");  // "Main Menu"
  keys.Press("UP");
  keys.Press("UP");
  keys.Press("RETURN");  // "About"
  shots.push_back(keys.Shot(folder + "about.png"));
  keys.Press("RETURN");
  keys.Press("DOWN");
  keys.Press("DOWN");
  keys.Press("DOWN");
  keys.Press("RETURN");  // "About" again
  shots.push_back(keys.Shot(folder + "about2.png"));
  keys.Press("RETURN");
  keys.Press("GRAVE", 20);
  keys.Type("help");
  keys.Type("weights");
  keys.Type("unlocktricks");
  keys.Type("weights 2");
  keys.Press("RETURN");  // goes to the console, not to "Modern Mode"
  keys.Press("UP");      // the cursor still moves while the console is open
  shots.push_back(keys.Shot(folder + "console.png"));
  keys.Press("GRAVE", 20);
  keys.Press("RETURN");  // the console is shut again: "Exit"
  GameRun run = RunScript(folder, keys, shots);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  std::string dump = ReadFile(folder + "state.json");

  EXPECT_TRUE(Has(dump, "\"QuitRequested\":true")) << dump;
  EXPECT_TRUE(Has(dump, "\"Screen\":0"));
  EXPECT_TRUE(Has(dump, "\"MenuCursor\":4"));
  EXPECT_TRUE(Has(dump, "\"SoundEnabled\":true"));
  EXPECT_TRUE(Has(dump, "\"Difficulty\":2"));
  EXPECT_TRUE(Has(dump, "\"PackCount\":3"));
  EXPECT_TRUE(Has(dump, "\"PackFiles\":[\"frostbite.srm\",\"harvest.srm\",\"nightshift.srm\"]"));
  EXPECT_TRUE(Has(dump, "\"PackIndex\":1"));
  EXPECT_TRUE(Has(dump, "\"PackName\":\"Harvest Patrol\""));
  EXPECT_TRUE(Has(dump, "\"InStyleMenu\":false"));
  EXPECT_TRUE(Has(dump, "\"InPackMenu\":false"));
  EXPECT_TRUE(Has(dump, "\"ConsoleOpen\":false"));
  EXPECT_TRUE(Has(dump, "\"ConsoleBackPos\":0"));
  EXPECT_TRUE(Has(dump, "\"ConsoleInput\":\"\""));
  EXPECT_TRUE(Has(dump, "\"CheatsUnlocked\":true"));
  EXPECT_TRUE(Has(dump, "\"Gravity\":2"));
  for (const char* line : {"\"help\"", "\"Spacebar - Drop Bombs\"", "\"weights\"", "\"Cheat Codes Enabled\"",
                           "\"weights 2\"", "\"Gravity Set at 2\"", "\"Loading Missions...\"",
                           "\"nightshift.srm\""})
    EXPECT_TRUE(Has(dump, line)) << line;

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
  GameRun run = RunScript(folder, keys, {});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  std::string dump = ReadFile(folder + "state.json");
  EXPECT_TRUE(Has(dump, "\"Screen\":2")) << dump;
  EXPECT_TRUE(Has(dump, "\"GameStyle\":0"));
  EXPECT_TRUE(Has(dump, "\"InStyleMenu\":false"));
  EXPECT_TRUE(Has(dump, "\"PackCount\":0"));
}

TEST(FrontEndRuns, ConsoleKeyDoesNothingOutsideTheFrontEnd) {
  std::string folder;
  ASSERT_TRUE(PrepareFolder("frontend-grave", false, folder));
  KeyScript keys;
  keys.Press("DOWN");
  keys.Press("RETURN");  // "Classic Mode"
  keys.Press("GRAVE");
  GameRun run = RunScript(folder, keys, {});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  std::string dump = ReadFile(folder + "state.json");
  EXPECT_TRUE(Has(dump, "\"Screen\":1")) << dump;
  EXPECT_TRUE(Has(dump, "\"ConsoleOpen\":false"));
}
