// What the server makes of a verifier's output: only figures a real game
// can have reach a board, whatever the program printed.
#include <gtest/gtest.h>

#include "verifier.h"

namespace {

// Hands ReadVerdict an exit code and output text directly, with no process or server involved, and
// checks the record it returns. One complete verdict must be accepted, and a table of spoiled ones
// must each be refused with an exact reason. IsEnterableName, the rule for player names, is also
// tested on its own.
const char* kGame = "9622e9e4793064b235e0db5dac18832e3258eb8540c2f3468e758d69af5224ac";
// The name carries two trailing spaces to be dropped, and the extra medal key must not spoil the
// verdict.
const std::string kGood = std::string(R"({"valid":true,"reason":"","game":")") + kGame +
                          R"(","mode":"modern","difficulty":2,"pack":"","score":1250,"name":"ACE  ","passes":3600,"medal":"gold"})";

TEST(Verdict, AcceptsTheGamesVerdictAndDropsTheNamesPadding) {
  VerdictRec v = ReadVerdict(0, kGood);
  EXPECT_TRUE(v.Final && v.Valid);
  EXPECT_EQ(v.Mode, "modern");
  EXPECT_EQ(v.Difficulty, 2);
  EXPECT_EQ(v.Score, 1250);
  EXPECT_EQ(v.Name, "ACE");
  EXPECT_EQ(v.Passes, 3600);
  EXPECT_EQ(v.Game, kGame);
}

// Most rows from the unknown mode onward also lack a game, yet expect the reason for their own bad
// field, so the game must be checked after the other fields. A valid verdict with exit code 1
// counts as no verdict, since the two contradict each other. The raw strings pass escapes such as
// \n on for the JSON reader to decode.
TEST(Verdict, RefusesWhatNoRealGameHas) {
  struct Case {
    int exit;
    std::string output, reason;
  } cases[] = {
      {1, R"({"valid":false,"reason":"cheats used"})", "cheats used"},
      {1, R"({"valid":false})", "the replay is not valid"},
      {0, "", "the verifier gave no verdict"},
      {0, "not json", "the verifier gave no verdict"},
      {0, R"({"valid":true,"mode":"modern"} trailing)", "the verifier gave no verdict"},
      {0, R"({"valid":true,"nested":{"a":1}})", "the verifier gave no verdict"},
      {1, R"({"valid":true,"mode":"modern","difficulty":1,"score":5,"name":"","passes":9})", "the verifier gave no verdict"},
      {0, R"({"valid":true,"mode":"arcade","difficulty":1,"score":5,"name":"","passes":9})", "the replay's mode is unknown"},
      {0, R"({"valid":true,"mode":"modern","difficulty":4,"score":5,"name":"","passes":9})", "the replay's difficulty is out of range"},
      {0, R"({"valid":true,"mode":"modern","difficulty":1,"score":-5,"name":"","passes":9})", "the replay's score is out of range"},
      {0, R"({"valid":true,"mode":"modern","difficulty":1,"score":1e9,"name":"","passes":9})", "the replay's score is out of range"},
      {0, R"({"valid":true,"mode":"modern","difficulty":1,"score":5,"name":"","passes":0})", "the replay's length is out of range"},
      {0, R"({"valid":true,"mode":"modern","difficulty":1,"score":5,"name":"THIRTEEN CHAR","passes":9})", "the name is not one the game lets a player enter"},
      {0, R"({"valid":true,"mode":"modern","difficulty":1,"score":5,"name":" LEAD","passes":9})", "the name is not one the game lets a player enter"},
      {0, R"({"valid":true,"mode":"modern","difficulty":1,"score":5,"name":"a\u00e9","passes":9})", "the name is not one the game lets a player enter"},
      {0, R"({"valid":true,"mode":"modern","difficulty":1,"score":5,"name":"a\nb","passes":9})", "the name is not one the game lets a player enter"},
      {0, R"({"valid":true,"mode":"modern","difficulty":1,"score":5,"name":"a","passes":9,"pack":"x\u0007"})", "the mission pack's name is not allowed"},
      {0, R"({"valid":true,"mode":"modern","difficulty":1,"score":5,"name":"a","passes":9})", "the verifier named no game"},
      {0, R"({"valid":true,"mode":"modern","difficulty":1,"score":5,"name":"a","passes":9,"game":"ABC"})", "the verifier named no game"},
  };
  // A refusal is still expected to be Final; only Valid tells it from an accepted verdict.
  for (const Case& c : cases) {
    VerdictRec v = ReadVerdict(c.exit, c.output);
    EXPECT_TRUE(v.Final) << c.output;
    EXPECT_FALSE(v.Valid) << c.output;
    EXPECT_EQ(v.Reason, c.reason) << c.output;
  }
}

TEST(Verdict, NamesAreWhatTheNameEntryCanType) {
  // An empty name is allowed, and several of these are exactly 12 characters long, such as the one
  // starting a!@#, so that length must pass. Quotes, markup and backslashes are ordinary
  // characters here.
  for (const char* name : {"", "ACE", "a!@#$%^&*()_", "<b>\"x'&</b>", "';DROP TABLE", "Z Z", "\\|/?,.<>;:-="})
    EXPECT_TRUE(IsEnterableName(name)) << name;
  // In order: a leading space, 13 characters, a tab, a non-ASCII letter in UTF-8, a backtick and a
  // tilde.
  for (const char* name : {" ACE", "TWELVE+ONE!!!", "tab\there", "caf\xc3\xa9", "back`tick", "tilde~"})
    EXPECT_FALSE(IsEnterableName(name)) << name;
}


}  // namespace
