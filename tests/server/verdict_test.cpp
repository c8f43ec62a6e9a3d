// What the server makes of a verifier's output: only figures a real game
// can have reach a board, whatever the program printed.
#include <gtest/gtest.h>

#include "json.h"
#include "core/sha256.h"
#include "verifier.h"

namespace {

const char* kGood = R"({"valid":true,"reason":"","mode":"modern","difficulty":2,"pack":"","score":1250,"name":"ACE  ","passes":3600,"medal":"gold"})";

TEST(Verdict, AcceptsTheGamesVerdictAndDropsTheNamesPadding) {
  VerdictRec v = ReadVerdict(0, kGood);
  EXPECT_TRUE(v.Final && v.Valid);
  EXPECT_EQ(v.Mode, "modern");
  EXPECT_EQ(v.Difficulty, 2);
  EXPECT_EQ(v.Score, 1250);
  EXPECT_EQ(v.Name, "ACE");
  EXPECT_EQ(v.Passes, 3600);
}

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
  };
  for (const Case& c : cases) {
    VerdictRec v = ReadVerdict(c.exit, c.output);
    EXPECT_TRUE(v.Final) << c.output;
    EXPECT_FALSE(v.Valid) << c.output;
    EXPECT_EQ(v.Reason, c.reason) << c.output;
  }
}

TEST(Verdict, NamesAreWhatTheNameEntryCanType) {
  for (const char* name : {"", "ACE", "a!@#$%^&*()_", "<b>\"x'&</b>", "';DROP TABLE", "Z Z", "\\|/?,.<>;:-="})
    EXPECT_TRUE(IsEnterableName(name)) << name;
  for (const char* name : {" ACE", "TWELVE+ONE!!!", "tab\there", "caf\xc3\xa9", "back`tick", "tilde~"})
    EXPECT_FALSE(IsEnterableName(name)) << name;
}

TEST(Json, EscapesSoNoValueClosesItsStringOrAScript) {
  EXPECT_EQ(JsonString("a\"b\\c\n</script>&"), R"("a\"b\\c\u000a\u003c/script\u003e\u0026")");
}

TEST(Sha256, MatchesTheStandardsExamples) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex(std::string(1000, 'a')).substr(0, 16), "41edece42d63e8d9");
}

}  // namespace
