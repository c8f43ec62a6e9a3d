// The whole server on loopback, on each store: submitted replays verified,
// ranked and listed; forged ones refused with their reason and never shown.
#include <gtest/gtest.h>

#include <thread>

#include "scores_fixture.h"

namespace {

// Runs the real server as a child process and talks to it over HTTP, with a fake verifier whose
// behaviour the tests steer through extra lines in the replay. SetUp opens the store named by the
// parameter, then starts the server on it, then makes the client. The test bodies submit replays
// and read the answers, the score lists and the front page, so what they check is what a visitor
// would get.
class ScoresServer : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    folder = MakeScratchFolder("scores");
    std::string db = folder + "/scores.db";
    // The parameter is a plain C string, so it is wrapped to compare the text rather than two
    // pointers.
    if (std::string(GetParam()) == "postgresql") {
      cluster = StartPostgres();
      // The macro returns from SetUp, so no server is started without its database; the test body
      // is then skipped, while TearDown still runs.
      if (cluster.Url.empty()) GTEST_FAIL() << cluster.Error;
      db = cluster.Url;
    }
    // Two seconds is short enough for the sleeping verifier below to run into the limit, and 1000
    // per minute leaves room for the many submissions a test sends in a row.
    server = StartServer(db, {"--verifier", FAKE_VERIFIER_EXE, "--verify-seconds", "2", "--per-minute", "1000"},
                         folder + "/server.log");
    ASSERT_GT(server.Pid, 0) << "the server did not start";
    client = ClientFor(server);
  }
  void TearDown() override {
    // The server goes first, since it still uses the database and the folder that the next two
    // steps take away.
    KillServer(server, SIGTERM);
    StopPostgres(cluster);
    RemoveFolder(folder);
  }
  // The result is empty when no answer came at all, so callers assert it before they read the
  // status or body.
  httplib::Result Submit(const std::string& replay) {
    return client->Post("/api/replays", replay, "application/octet-stream");
  }
  std::string folder;
  PostgresCluster cluster;
  ServerProcess server;
  std::unique_ptr<httplib::Client> client;
};

TEST_P(ScoresServer, AcceptsAVerifiedReplayOnceRanksItAndListsIt) {
  // The second name carries two trailing blanks; the answer, the list and the page must all show
  // it without them.
  std::string low = Replay(900, "LOW"), high = Replay(4200, "ACE  ");
  auto first = Submit(low);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 200) << first->body;
  EXPECT_NE(first->body.find(R"("status":"accepted")"), std::string::npos) << first->body;
  EXPECT_NE(first->body.find(R"("rank":1)"), std::string::npos) << first->body;
  // 4200 beats the stored 900, so this one is also first: a rank tells the place at the time of
  // submission and is not a running number.
  auto second = Submit(high);
  ASSERT_TRUE(second);
  EXPECT_NE(second->body.find(R"("rank":1)"), std::string::npos) << second->body;
  EXPECT_NE(second->body.find(R"("name":"ACE")"), std::string::npos) << second->body;

  auto again = Submit(low);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 409) << again->body;
  EXPECT_NE(again->body.find(R"("status":"duplicate")"), std::string::npos);

  std::string board = ScoresJson(*client);
  // The list is searched as text, so the order of two names in it stands for the order of their
  // rows.
  size_t ace = board.find(R"("name":"ACE")"), lowAt = board.find(R"("name":"LOW")");
  ASSERT_NE(ace, std::string::npos) << board;
  ASSERT_NE(lowAt, std::string::npos) << board;
  EXPECT_LT(ace, lowAt) << "the higher score comes first";
  EXPECT_NE(board.find(R"("score":900,"name":"LOW","passes":3600)"), std::string::npos) << board;
  // First and last occurrence are the same one, which shows that the refused duplicate added no
  // second row.
  EXPECT_EQ(board.find("LOW"), board.rfind("LOW")) << "listed once";
  EXPECT_EQ(ScoresJson(*client, "mode=modern&difficulty=2").find("LOW"), std::string::npos) << "only in its own board";

  // The searched text is six characters long, so adding 6 lands on the first character of the id,
  // which is 64 characters long.
  size_t idAt = first->body.find(R"("id":")") + 6;
  std::string id = first->body.substr(idAt, 64);
  auto file = client->Get(("/api/replays/" + id).c_str());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->status, 200);
  EXPECT_EQ(file->body, low) << "the replay comes back byte for byte";
  auto page = client->Get("/");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("/api/replays/" + id), std::string::npos);
  EXPECT_NE(page->body.find("<td>ACE</td><td>4200</td>"), std::string::npos) << page->body;
}

TEST_P(ScoresServer, RefusesForgedReplaysWithTheirReasonAndNeverListsThem) {
  std::string edited = Replay(500, "EDIT");
  // Old and new text are both nine characters, so the file keeps its length and layout and only
  // the claimed score is wrong.
  edited.replace(edited.find("score=500"), 9, "score=999");
  std::string truncated = Replay(500, "CUT").substr(0, 30);
  struct Case {
    std::string replay, reason;
  } cases[] = {
      {edited, "the figures in the file differ from the replayed ones"},
      {Replay(500, "CHEAT", "cheat=1\n"), "cheats used"},
      {Replay(500, "RULES", "rules=other\n"), "another rules identity"},
      {truncated, "damaged or truncated file"},
      {std::string("\x00\x01garbage", 9), "damaged or truncated file"},
      {Replay(500, "LONGER THAN TWELVE"), "the name is not one the game lets a player enter"},
      {Replay(500, "HIGH", "", {{"difficulty", "7"}}), "the replay's difficulty is out of range"},
  };
  for (const Case& c : cases) {
    auto res = Submit(c.replay);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 422) << res->body;
    EXPECT_NE(res->body.find("\"reason\":\"" + c.reason + "\""), std::string::npos) << res->body;
    // A refusal may come with or without an id. Where there is one, asking for that replay must
    // still give 404.
    size_t idAt = res->body.find(R"("id":")");
    if (idAt != std::string::npos) {
      auto file = client->Get(("/api/replays/" + res->body.substr(idAt + 6, 64)).c_str());
      ASSERT_TRUE(file);
      EXPECT_EQ(file->status, 404) << "a refused replay is not served";
    }
    // The second try must give 422 again and not the 409 of a duplicate, which is kept for
    // accepted replays.
    auto again = Submit(c.replay);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 422) << "sent again, still refused";
  }
  for (const char* query : {"mode=modern&difficulty=1", "mode=modern&difficulty=3", "mode=classic&difficulty=1"})
    EXPECT_NE(ScoresJson(*client, query).find(R"("scores":[])"), std::string::npos) << query;
  auto page = client->Get("/");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("No scores yet."), std::string::npos);
}

TEST_P(ScoresServer, AVerifierThatMisbehavesCostsOnlyItsOwnLimits) {
  // An empty reason means that only the status is checked. The last case prints a complete verdict
  // whose score is a string with an escaped quote and a tag in it, so it must fail as a score and
  // never reach a page.
  struct Case {
    std::string extra, reason;
  } cases[] = {
      {"spin=1\n", ""},  // killed by its CPU limit: no verdict
      {"sleep=20\n", "the replay took too long to verify"},
      {"hog=1\n", "the verifier gave no verdict"},
      {"flood=1\n", "the verifier printed too much"},
      {"crash=1\n", "the verifier gave no verdict"},
      {"print={\"valid\":true,\"mode\":\"modern\",\"difficulty\":1,\"score\":\"1\\u0022<x>\",\"name\":\"\",\"passes\":9}\n",
       "the replay's score is out of range"},
  };
  std::vector<std::thread> senders;
  // The vector has its full size before a thread starts and each thread writes only its own slot,
  // so no lock is needed.
  std::vector<std::pair<int, std::string>> results(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    senders.emplace_back([&, i] {
      // Each thread has its own client, so the requests do not wait for each other on a shared
      // one.
      auto own = ClientFor(server);
      auto res = own->Post("/api/replays", Replay(int(i), "BAD", cases[i].extra), "application/octet-stream");
      // Without an answer the slot stays at status 0, which the check for 422 after the joins
      // reports.
      if (res) results[i] = {res->status, res->body};
    });
  for (std::thread& t : senders) t.join();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(results[i].first, 422) << cases[i].extra << results[i].second;
    if (!cases[i].reason.empty())
      EXPECT_NE(results[i].second.find(cases[i].reason), std::string::npos) << results[i].second;
  }
  EXPECT_NE(ScoresJson(*client).find(R"("scores":[])"), std::string::npos);
  // A good replay sent after all the bad ones must still be verified and stored.
  auto fine = Submit(Replay(10, "FINE"));
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->status, 200) << "the queue goes on";
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoresServer, testing::Values("sqlite", "postgresql"));

}  // namespace
