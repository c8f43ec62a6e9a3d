// The settings file: its lines good and bad, the file written back around
// the player's own lines, and headless runs left alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "graphics/display.h"
#include "input/keyboard.h"
#include "log/log.h"
#include "platform/events.h"
#include "platform/system.h"
#include "program/startup.h"
#include "screens/frame.h"
#include "screens/frontend.h"
#include "screens/keys.h"
#include "screens/settings.h"
#include "sound/sound.h"
#include "test_support.h"

// Checks the settings from text to whole program. ParseSettings turns text into a SettingsRec and
// adds a note for each line it skips; FormatSettings goes the other way, merging a record into the
// old text. The first tests call these two and SettingsPath directly. The SettingsRun tests start
// the game in a folder of its own and judge it by its exit code, error output, state dump and the
// file it leaves behind.
TEST(Settings, GoodLinesAreReadAndBadOnesSkippedWithANote) {
  struct Case {
    const char* line;
    bool good;
  } cases[] = {
      {"sound = 0", true},
      {"Voice=off", true},
      {"difficulty = 3   # insane", true},
      {"fullscreen = no", true},
      {"window_size = 1280 x 960", true},
      {"integer_scale = 1", true},
      {"pause_on_focus_loss = 0", true},
      {"classic_background = 0.25 0.5 1", true},
      {"steady_messages = yes", true},
      {"bind W = UP", true},
      {"bind numpad8 = up", true},
      {"bind 0x1E = LEFT", true},
      {"# a comment", true},
      {"   ", true},
      {"difficulty = 4", false},
      {"difficulty = two", false},
      {"sound = maybe", false},
      {"window_size = 12x9", false},
      {"window_size = wide", false},
      {"classic_background = 2 0 0", false},
      {"classic_background = 0 0", false},
      {"bind W = JUMP", false},
      {"bind = UP", false},
      {"bind W = W", false},
      {"speed = 11", false},
      {"garbage without an equals sign", false},
      {"= 1", false},
      {"sound =", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> notes;
    ParseSettings(c.line, notes);
    EXPECT_EQ(notes.empty(), c.good) << c.line;
    if (!notes.empty()) {
      EXPECT_NE(notes[0].find("line 1"), std::string::npos) << notes[0];
    }
  }
  std::vector<std::string> notes;
  SettingsRec s = ParseSettings(
      "sound = 0\nvoice=off\ndifficulty = 3\nfullscreen = 0\nwindow_size = 1000x700\ninteger_scale = 1\n"
      "pause_on_focus_loss = 0\nclassic_background = 0.25 0.5 1\nsteady_messages = 1\n"
      "bind W = UP\nbind S = DOWN\nnonsense\ndifficulty = 9\n",
      notes);
  // The two notes are for the nonsense line and for difficulty = 9, which is out of range.
  EXPECT_EQ(notes.size(), 2u);
  EXPECT_FALSE(s.SoundEnabled || s.VoiceEnabled || s.Fullscreen || s.PauseOnFocusLoss);
  EXPECT_TRUE(s.IntegerScale && s.SteadyMessages);
  EXPECT_EQ(s.Difficulty, 3);  // the bad later line leaves the good one
  EXPECT_EQ(s.WindowWidth, 1000);
  EXPECT_EQ(s.WindowHeight, 700);
  EXPECT_EQ(s.ClassicRed, 0.25f);
  EXPECT_EQ(s.ClassicBlue, 1.0f);
  ASSERT_EQ(s.Bindings.size(), 2u);
  // Physical is the key pressed and Code the key it stands for: W acts as the up arrow.
  EXPECT_EQ(s.Bindings[0].Physical, DIK_W);
  EXPECT_EQ(s.Bindings[0].Code, DIK_UP);
  // No file at all: today's defaults.
  SettingsRec defaults = ParseSettings("", notes);
  EXPECT_TRUE(defaults.SoundEnabled && defaults.VoiceEnabled && defaults.Fullscreen && defaults.PauseOnFocusLoss);
  EXPECT_EQ(defaults.Difficulty, 1);
  EXPECT_TRUE(defaults.Bindings.empty());
}

TEST(Settings, WritingBackKeepsThePlayersLinesAndReadsTheSame) {
  std::vector<std::string> notes;
  // The mix is deliberate: a CRLF ending, a trailing comment, a binding and an unknown key. All
  // must survive the rewrite in their places, except that the CRLF becomes a plain newline.
  const std::string old = "# mine\r\nsound = 1  # loud\nbind W = UP\ntypo = 3\ndifficulty = 1\n";
  SettingsRec s = ParseSettings(old, notes);
  s.SoundEnabled = false;
  s.Difficulty = 2;
  s.ClassicGreen = 0.1f;
  std::string text = FormatSettings(s, old);
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with this string.
  EXPECT_EQ(text.rfind("# mine\nsound = 0  # loud\nbind W = UP\ntypo = 3\ndifficulty = 2\n", 0), 0u) << text;
  // The old text had no such line, so the setting is added on a line of its own. The float 0.1f is
  // written as 0.1 and not with its long binary tail, and must still read back as the same float.
  EXPECT_NE(text.find("\nclassic_background = 0 0.1 0\n"), std::string::npos) << text;
  SettingsRec again = ParseSettings(text, notes);
  // Writing is stable: a second round finds all keys present and adds nothing.
  EXPECT_EQ(FormatSettings(again, text), text);
  EXPECT_EQ(again.ClassicGreen, 0.1f);
  ASSERT_EQ(again.Bindings.size(), 1u);
  // A new file starts with a short header and lists every key.
  std::string fresh = FormatSettings(SettingsRec{}, "");
  EXPECT_EQ(fresh.rfind("# Skyrattler DX settings", 0), 0u);
  for (const char* key : {"sound = 1", "voice = 1", "difficulty = 1", "fullscreen = 1", "window_size = auto",
                          "integer_scale = 0", "pause_on_focus_loss = 1", "classic_background = 0 0 0",
                          "steady_messages = 0", "effects_volume = 100", "voice_volume = 100"})
    EXPECT_NE(fresh.find(std::string("\n") + key + "\n"), std::string::npos) << key;
}

// A named file wins even in a headless run. Without one, a headless run gets an empty path,
// meaning no file, and a normal run gets settings.cfg in the game's folder.
TEST(Settings, TheSettingsFileIsTheChosenOneOrBesideTheGame) {
  EXPECT_EQ(SettingsPath("", false, "/games/sky/"), "/games/sky/settings.cfg");
  EXPECT_EQ(SettingsPath("", true, "/games/sky/"), "");
  EXPECT_EQ(SettingsPath("/tmp/mine.cfg", true, "/games/sky/"), "/tmp/mine.cfg");
}

namespace {

// Makes a new folder holding copies of the game's archives, so that a run there cannot touch the
// real ones. Callers append file names directly, so the path has to end in a separator.
std::string GameFolder(const std::string& name) {
  std::string folder = MakeTempFolder(name);
  EXPECT_TRUE(CopyGameArchives(folder));
  return folder;
}

}  // namespace

TEST(SettingsRun, AHeadlessRunUsesOnlyTheFileItIsGiven) {
  // settings.cfg in the folder is not read, nor written, by a headless run.
  std::string folder = GameFolder("settings-headless");
  WriteFile(folder + "settings.cfg", "difficulty = 3\n");
  GameRun run = RunScript(folder, "", 2);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  // The file beside the game says 3, so the default of 1 shows that it was not read.
  EXPECT_EQ(run.Dump["Difficulty"].Value, 1);
  EXPECT_EQ(ReadFile(folder + "settings.cfg"), "difficulty = 3\n");

  // Named with --settings it is read, the options menu changes it, and the
  // normal exit writes it back with the bad line kept and noted.
  std::string file = folder + "../mine.cfg";
  WriteFile(file, "# my settings\nsound = 0\ndifficulty = 2\nrubbish\n");
  // Main menu: down twice to Options, Enter; down twice to Difficulty, Enter.
  run = RunScript(folder,
                  "2 DOWN down\n3 DOWN up\n4 DOWN down\n5 DOWN up\n6 RETURN down\n7 RETURN up\n"
                  "8 DOWN down\n9 DOWN up\n10 DOWN down\n11 DOWN up\n12 RETURN down\n13 RETURN up\n",
                  16, {.Extra = {"--settings", file}});
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  EXPECT_NE(run.Stderr.find("Settings line 4 ignored"), std::string::npos) << run.Stderr;
  EXPECT_FALSE(run.Dump["SoundEnabled"].Flag);
  // Started at 2 by the file, moved on to 3 by the one Enter on the Difficulty row.
  EXPECT_EQ(run.Dump["Difficulty"].Value, 3);
  std::string written = ReadFile(file);
  EXPECT_EQ(written.rfind("# my settings\nsound = 0\ndifficulty = 3\nrubbish\n", 0), 0u) << written;
  // A setting the file never mentioned is added with its default.
  EXPECT_NE(written.find("\npause_on_focus_loss = 1\n"), std::string::npos) << written;
  EXPECT_FALSE(PathExists(folder + "settings.cfg.tmp"));
}

TEST(SettingsRun, BadFilesAreReportedAndNeverStopTheGame) {
  std::string folder = GameFolder("settings-bad");
  // The parent folder does not exist, so the file cannot be created at exit. The game still runs
  // its frames, and the failure shows in the exit code and a message.
  std::string file = folder + "no-such-folder/settings.cfg";
  GameRun run = RunScript(folder, "", 2, {.Extra = {"--settings", file}});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_NE(run.Stderr.find("The settings could not be saved"), std::string::npos) << run.Stderr;

  // A file of garbage: twenty notes and a count of the rest.
  std::string garbage;
  // The space after \xff matters: a hex digit there would be taken into the escape.
  for (int i = 0; i < 50; ++i) garbage += "\x01\xff garbage " + std::to_string(i) + "\n";
  file = folder + "../garbage.cfg";
  WriteFile(file, garbage);
  run = RunScript(folder, "", 2, {.Extra = {"--settings", file}});
  EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
  size_t notes = 0;
  for (size_t at = run.Stderr.find("ignored"); at != std::string::npos; at = run.Stderr.find("ignored", at + 1))
    ++notes;
  // Fifty bad lines give twenty notes and one closing count of the other 30, each with the word
  // once: 20 + 1 = 21.
  EXPECT_EQ(notes, 21u) << run.Stderr;
  EXPECT_NE(run.Stderr.find("30 more lines ignored"), std::string::npos);
  // Settings are added after the garbage, so the file must still begin with it byte for byte.
  EXPECT_EQ(ReadFile(file).rfind(garbage, 0), 0u) << "the player's lines are kept";
}
