// The settings reader on lines no player writes: a note quotes only the
// start of a line, bindings past the game's limit are noted, and a written
// file reads back as the settings it was written from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/keytable.h"
#include "screens/settings.h"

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
