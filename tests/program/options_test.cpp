// The command line and the key script of the harness.
#include <gtest/gtest.h>

#include "program/options.h"
#include "screens/settings.h"

namespace {

// Builds an argv the way a program receives it, with the program's name first. The strings are
// taken by value because argv needs writable text. They are gone once this returns, so whatever
// options keeps has to be a copy.
bool Parse(std::vector<std::string> args, LaunchOptions& options, std::string& error, std::string& info) {
  std::vector<char*> argv{const_cast<char*>("skyrattler")};
  for (std::string& arg : args) argv.push_back(arg.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error, info);
}

}  // namespace

TEST(Options, HarnessOptionsCombine) {
  LaunchOptions options;
  std::string error, info;
  ASSERT_TRUE(Parse({"--headless", "--data-dir", "/tmp/x", "--virtual-clock", "16", "--seed", "42", "--frames",
                     "300", "--screenshot", "10:a.png", "--screenshot", "20:b.png", "--dump-state", "s.json",
                     "--windowed", "--scale", "2", "--integer-scale", "--renderer", "software"},
                    options, error, info))
      << error;
  EXPECT_TRUE(options.Headless && options.Windowed && options.IntegerScale && options.HasSeed);
  EXPECT_EQ(options.DataDir, "/tmp/x");
  EXPECT_EQ(options.VirtualClockStep, 16u);
  EXPECT_EQ(options.Seed, 42u);
  EXPECT_EQ(options.Frames, 300);
  EXPECT_EQ(options.Scale, 2);
  // --screenshot may be repeated; each use adds an entry, in the order given.
  ASSERT_EQ(options.Screenshots.size(), 2u);
  EXPECT_EQ(options.Screenshots[1].Pass, 20);
  EXPECT_EQ(options.Screenshots[1].File, "b.png");
  EXPECT_EQ(options.DumpState, "s.json");
  EXPECT_EQ(options.Renderer, RendererChoice::Software);
  // The same options object is parsed into again, and the later renderer replaces the earlier one.
  ASSERT_TRUE(Parse({"--renderer", "accelerated"}, options, error, info)) << error;
  EXPECT_EQ(options.Renderer, RendererChoice::Accelerated);
}

TEST(Options, AScaleOpensAWindowAndASettingsFileCanBeNamed) {
  LaunchOptions options;
  std::string error, info;
  ASSERT_TRUE(Parse({"--scale", "2", "--settings", "/tmp/my.cfg"}, options, error, info)) << error;
  // --windowed was not given: --scale alone switches it on, while --integer-scale below does not.
  EXPECT_TRUE(options.Windowed);
  EXPECT_EQ(options.Scale, 2);
  EXPECT_EQ(options.SettingsFile, "/tmp/my.cfg");
  LaunchOptions plain;
  ASSERT_TRUE(Parse({"--integer-scale"}, plain, error, info));
  EXPECT_FALSE(plain.Windowed);
  EXPECT_FALSE(Parse({"--settings"}, plain, error, info));
}

TEST(Options, BadValuesAreOneLineErrors) {
  // Covers an unknown option, missing values, numbers that are zero, negative, fractional or no
  // number at all, a screenshot without a file or with a bad pass, an unreadable key file and
  // unknown words.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},        {"--scale"},           {"--scale", "0"},          {"--scale", "two"},
      {"--frames", "-1"}, {"--virtual-clock", "x"}, {"--screenshot", "12"}, {"--screenshot", "a:b.png"},
      {"--seed", "1.5"},  {"--keys", "/nonexistent/keys.txt"}, {"--renderer"}, {"--renderer", "opengl"},
      {"--date", "yesterday"},
  };
  for (const auto& args : cases) {
    // Fresh for each case, so an error text left by the one before cannot satisfy the check.
    LaunchOptions options;
    std::string error, info;
    EXPECT_FALSE(Parse(args, options, error, info)) << args[0];
    EXPECT_FALSE(error.empty());
    // The message must not carry a line break of its own.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(Options, ADateIsADayOrAMomentInUtcOrSeconds) {
  // The second case is four days, 3 h 54 min 9 s after the first: 345600 + 14049 = 359649 seconds,
  // giving 1799121249. Days are checked against the real calendar, so February 29 passes in 2028
  // and fails in 2027. Times before 1970 are refused.
  const struct {
    const char* Text;
    bool Read;
    int64_t Seconds;
  } cases[] = {
      {"2027-01-01", true, 1798761600},       {"2027-01-05T03:54:09", true, 1799121249},
      {"2028-02-29", true, 1835395200},       {"1970-01-01T00:00:00", true, 0},
      {"1799121249", true, 1799121249},       {"2027-02-29", false, 0},
      {"2027-13-01", false, 0},               {"2027-01-01T24:00:00", false, 0},
      {"2027-01-01 00:00:00", false, 0},      {"1969-12-31", false, 0},
      {"", false, 0},                         {"-5", false, 0},
      {"99999999999999", false, 0},
  };
  for (const auto& c : cases) {
    // Starts at -1 because 0 is a valid result, for the first second of 1970; a call that wrote
    // nothing would otherwise pass.
    int64_t seconds = -1;
    EXPECT_EQ(ParseDate(c.Text, seconds), c.Read) << c.Text;
    // The value is checked only after a successful read; a refused text promises nothing about it.
    if (c.Read) EXPECT_EQ(seconds, c.Seconds) << c.Text;
  }
}

TEST(Options, HelpAndVersion) {
  LaunchOptions options;
  std::string error, info;
  ASSERT_TRUE(Parse({"--version"}, options, error, info));
  EXPECT_EQ(info, "1.0\n");
  // Emptied so that the version text cannot mix with the help text.
  info.clear();
  ASSERT_TRUE(Parse({"--help"}, options, error, info));
  // A new option has to be added to this list by hand, or its absence from the help goes
  // unnoticed.
  for (const char* option : {"--windowed", "--scale", "--integer-scale", "--renderer", "--data-dir", "--headless",
                             "--virtual-clock", "--seed", "--keys", "--record", "--frames", "--screenshot",
                             "--dump-state", "--settings", "--date", "--version"})
    EXPECT_NE(info.find(option), std::string::npos) << option;
}

TEST(Options, TheCommandLineWinsOverTheSettingsForTheRun) {
  SettingsRec file;
  file.Fullscreen = true;
  file.WindowWidth = 1000;
  file.WindowHeight = 700;
  LaunchOptions none, windowed, scaled, integer;
  windowed.Windowed = true;
  scaled.Scale = 2;
  // Set by hand because these options do not pass through ParseOptions, which would derive it from
  // --scale.
  scaled.Windowed = true;
  integer.IntegerScale = true;
  EXPECT_FALSE(DisplayOptionsFor(none, file).Windowed);
  EXPECT_TRUE(DisplayOptionsFor(windowed, file).Windowed);
  // Forcing a window for one run still uses the size kept in the settings.
  EXPECT_EQ(DisplayOptionsFor(windowed, file).WindowWidth, 1000);
  EXPECT_EQ(DisplayOptionsFor(scaled, file).Scale, 2);
  EXPECT_EQ(DisplayOptionsFor(scaled, file).WindowWidth, 0);  // --scale beats the kept size
  EXPECT_TRUE(DisplayOptionsFor(integer, file).IntegerScale);
  // With the file's values turned round and no options given, the file alone decides.
  file.Fullscreen = false;
  file.IntegerScale = true;
  EXPECT_TRUE(DisplayOptionsFor(none, file).Windowed);
  EXPECT_TRUE(DisplayOptionsFor(none, file).IntegerScale);
}
