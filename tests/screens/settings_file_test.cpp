// The settings reader on lines no player writes: a note quotes only the
// start of a line, bindings past the game's limit are noted, a written
// file reads back as the settings it was written from, and every setting's
// row holds its default and its values through the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/keytable.h"
#include "screens/settings.h"
#include "screens/settings_file.h"

TEST(SettingsFile, NotesQuoteAShortPartOfALineAndCountTheRest) {
  struct Case {
    const char* What;
    std::string Text;
    std::string Note;
  } cases[] = {
      {"a long unknown line", "colour = " + std::string(2 << 20, 'x') + "\n",
       "Settings line 1 ignored: unknown setting 'colour = xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (2097121 more characters)"},
      {"a long bad value", "sound = " + std::string(100, 'y') + "\n",
       "Settings line 1 ignored: bad value in 'sound = yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...' (68 more characters)"},
      {"a short bad value", "sound = maybe\n", "Settings line 1 ignored: bad value in 'sound = maybe'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::vector<std::string> notes;
    ParseSettings(c.Text, notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], c.Note);
  }
}

TEST(SettingsFile, BindingsPastTheLimitAreNoted) {
  std::string text;
  const char* keys[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
  for (int i = 0; i < kMostKeyBindings + 3; ++i) text += std::string("bind ") + keys[i % 10] + " = UP\n";
  std::vector<std::string> notes;
  SettingsRec settings = ParseSettings(text, notes);
  EXPECT_EQ(settings.Bindings.size(), size_t(kMostKeyBindings));
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0], "Settings line 65 ignored: no more than 64 key bindings are kept");
}

// The window's usual size is a size of its own: a file that names none
// gets "auto", which reads back as no size.
TEST(SettingsFile, AWrittenFileReadsBackAsTheSameSettings) {
  for (const std::string& old : {std::string(""), std::string("window_size = 800x600\nsound = 0\n"),
                                 std::string("window_size = AUTO\n")}) {
    SCOPED_TRACE(old);
    std::vector<std::string> notes;
    SettingsRec read = ParseSettings(old, notes);
    EXPECT_TRUE(notes.empty());
    std::string written = FormatSettings(read, old);
    SettingsRec again = ParseSettings(written, notes);
    EXPECT_TRUE(notes.empty()) << written;
    EXPECT_EQ(again.WindowWidth, read.WindowWidth);
    EXPECT_EQ(again.WindowHeight, read.WindowHeight);
    EXPECT_EQ(again.SoundEnabled, read.SoundEnabled);
    EXPECT_EQ(FormatSettings(again, written), written);
  }
}

// A default its row cannot read would leave the setting's value unset in
// every record made.
TEST(SettingsFile, EveryDefaultReadsAndIsWhatAMissingFileGivesAndANewFileWrites) {
  std::vector<std::string> notes;
  SettingsRec missing = ParseSettings("", notes);
  std::string fresh = FormatSettings(missing, "");
  for (const SettingRow& row : SettingRows()) {
    SCOPED_TRACE(row.Key);
    SettingsRec made;
    EXPECT_TRUE(ReadSettingValue(row, row.Default, made));
    EXPECT_EQ(SettingValueText(row, missing), row.Default);
    EXPECT_NE(fresh.find("\n" + std::string(row.Key) + " = " + row.Default + "\n"), std::string::npos) << fresh;
  }
}

TEST(SettingsFile, EverySettingAwayFromItsDefaultIsWrittenAsItWasRead) {
  const std::string every =
      "sound = 0\nvoice = 0\ndifficulty = 3\nfullscreen = 0\nwindow_size = 1280x960\ninteger_scale = 1\n"
      "pause_on_focus_loss = 0\nclassic_background = 0.25 0.5 1\nsteady_messages = 1\nreplays_kept = 7\n"
      "scores_server = http://127.0.0.1:8643\neffects_volume = 30\nvoice_volume = 60\n"
      "bind W = UP\nbind PAD_Y = SPACE\n";
  std::vector<std::string> notes;
  SettingsRec read = ParseSettings(every, notes);
  EXPECT_TRUE(notes.empty());
  for (const SettingRow& row : SettingRows()) EXPECT_NE(SettingValueText(row, read), row.Default) << row.Key;
  EXPECT_EQ(FormatSettings(read, every), every);
  // A new file lists the settings in the same order, after its header.
  std::string fresh = FormatSettings(read, "");
  EXPECT_EQ(fresh.substr(fresh.find("\nsound = ") + 1), every);
}
