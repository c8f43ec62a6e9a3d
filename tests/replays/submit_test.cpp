// What the player reads of a score server's answer, whether the replay is
// sent again, and which server settings are taken.
#include <gtest/gtest.h>

#include "replays/submit.h"
#include "screens/settings.h"

namespace {

// Each row is one reply. Settled is false for 429, 503, 404 and status 0, and those are the
// replays that go again; a refusal such as 422 or 413 is final. Taken does not follow from the
// status alone: the 409 that carries mode, difficulty and rank counts as taken, the 409 without
// them does not.
TEST(ScoreAnswers, EachAnswerIsOneLineAndOnlyAnUnansweredReplayGoesAgain) {
  struct Case {
    // 0 means that no HTTP answer came at all; Body then holds the transport's error text, which
    // the line puts in brackets.
    int Status;
    std::string Body, Line;
    bool Settled, Taken;
  } cases[] = {
      {200, R"({"status":"accepted","id":"ab","mode":"modern","difficulty":2,"score":1250,"rank":3})",
       "Score server: g.skyreplay accepted with score 1250, rank 3 on the modern board at difficulty 2", true, true},
      {202, R"({"status":"queued","id":"ab"})", "Score server: g.skyreplay is queued to be checked", true, true},
      {409, R"({"status":"duplicate","reason":"this replay was submitted before","mode":"classic","difficulty":1,"rank":7})",
       "Score server: g.skyreplay was sent before, rank 7 on the classic board at difficulty 1", true, true},
      {409, R"({"status":"duplicate","id":"ab"})", "Score server: g.skyreplay was sent before", true, false},
      {422, R"({"status":"refused","reason":"cheats used"})", "Score server: g.skyreplay refused: cheats used", true,
       false},
      {413, R"({"reason":"the replay is too big"})", "Score server: g.skyreplay refused: the replay is too big", true,
       false},
      {429, R"({"reason":"too many submissions; try again in a minute"})",
       "Score server: g.skyreplay not taken (429, too many submissions; try again in a minute)", false, false},
      {503, "", "Score server: g.skyreplay not taken (503)", false, false},
      {404, "<html>not here</html>", "Score server: g.skyreplay not taken (404)", false, false},
      {0, "Couldn't connect to server", "Score server not reachable (Couldn't connect to server): g.skyreplay was not sent",
       false, false},
      // What a server says is shown as plain text: no control characters, no escapes, a bounded length;
      // an answer that is no JSON says nothing.
      {422, "{\"reason\":\"bad\\u001b[2J\\\"x\\\"\\u00e9\\n" + std::string(500, 'z') + "\"}",
       "Score server: g.skyreplay refused: bad[2J\"x\"" + std::string(151, 'z'), true, false},
      {422, "{\"reason\":\"bad\x01\"}", "Score server: g.skyreplay refused: no reason given", true, false},
  };
  for (const Case& c : cases) {
    // The reading is built from the replay's name, the status and the body alone, so no server or
    // network is needed. The name appears unchanged in the line.
    AnswerReadingRec reading = ReadScoreAnswer({"g.skyreplay", c.Status, c.Body});
    // The long 422 row shows the bound on a reason. The escape character, the accented letter and
    // the line break are dropped, which leaves 9 characters of bad[2J"x", and 151 of the 500 z's
    // bring it to 160. In the last row a raw control byte makes the JSON invalid, so the reason is
    // lost but the refusal still settles the replay.
    EXPECT_EQ(reading.Line, c.Line) << c.Status << " " << c.Body;
    EXPECT_EQ(reading.Settled, c.Settled) << c.Line;
    EXPECT_EQ(reading.Taken, c.Taken) << c.Line;
  }
}

TEST(ScoreAnswers, OnlyAPlainHttpAddressIsAServer) {
  std::vector<std::string> notes;
  struct Case {
    // Server is the address as the settings keep it, with a trailing slash left in place. Url is
    // what SubmissionUrl makes of it, with a single slash before "api" either way.
    std::string Line, Server, Url;
    bool Noted;
  } cases[] = {
      {"", "", "", false},
      {"scores_server =", "", "", false},
      {"scores_server = http://127.0.0.1:8643", "http://127.0.0.1:8643", "http://127.0.0.1:8643/api/replays", false},
      {"scores_server = https://boards.example/skyrattler/", "https://boards.example/skyrattler/",
       "https://boards.example/skyrattler/api/replays", false},
      {"scores_server = ftp://127.0.0.1", "", "", true},
      {"scores_server = file:///etc/passwd", "", "", true},
      {"scores_server = http://a b", "", "", true},
      {"scores_server = http://" + std::string(300, 'a'), "", "", true},
  };
  for (const Case& c : cases) {
    // ParseSettings reports through this shared list, so it is emptied for each row; otherwise one
    // refused address would make the later rows look noted.
    notes.clear();
    SettingsRec s = ParseSettings(c.Line + "\n", notes);
    EXPECT_EQ(s.ScoresServer, c.Server) << c.Line;
    // A refused or absent address is kept as an empty string, and an empty server gives an empty
    // URL.
    EXPECT_EQ(SubmissionUrl(s.ScoresServer), c.Url) << c.Line;
    EXPECT_EQ(!notes.empty(), c.Noted) << c.Line;
    // The settings must survive being written and read again. The notes of this second parse are
    // not looked at, as the check on them has already been made.
    SettingsRec again = ParseSettings(FormatSettings(s, ""), notes);
    EXPECT_EQ(again.ScoresServer, s.ScoresServer) << "written and read back: " << c.Line;
  }
}

}  // namespace
