// The server killed at any moment, and its PostgreSQL stopped under load:
// afterwards no accepted score is missing, none is listed twice, none that
// failed verification is listed, and the queue goes on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "scores_fixture.h"
#include "core/sha256.h"
#include "store.h"

namespace {

using namespace std::chrono_literals;

// Each scenario runs against a real server process and compares two views of the outcome: the ids
// listed by the HTTP API and the row states read straight from the store, which can be read even
// while the server is dead. A Workload supplies honest and forged replays, SendAll repeats each
// one until its answer is final, and the scenario meanwhile kills the server or stops the
// database. ExpectBoardsWhole then waits for the queue to drain and checks the board. Start reuses
// the same db, so a new server inherits the rows its killed predecessor left.
std::map<std::string, int> StateCounts(const std::string& db) {
  StoreConn conn;
  std::string error;
  std::map<std::string, int> counts;
  if (!OpenStore(db, conn, error)) return counts;
  StoreResult r = RunStatement(conn, "SELECT state, COUNT(*) FROM submissions GROUP BY state");
  // A state with no rows gets no entry, so callers index with [] and read 0 for it.
  for (const auto& row : r.Rows) counts[row[0]] = std::atoi(row[1].c_str());
  CloseStore(conn);
  return counts;
}

// Each accepted id and how often the boards list it.
std::map<std::string, int> Listed(httplib::Client& client) {
  std::map<std::string, int> seen;
  std::string board = ScoresJson(client);
  // The searched text is 6 characters long, so the id starts at at + 6 and runs for the 64 hex
  // digits of a SHA-256. An entry listed twice counts 2.
  for (size_t at = board.find("\"id\":\""); at != std::string::npos; at = board.find("\"id\":\"", at + 1))
    ++seen[board.substr(at + 6, 64)];
  return seen;
}

// Every fourth replay is forged: a count of 48 gives 36 honest and 12 forged. The score 1000 + i
// keeps each replay's bytes, and so its id, distinct.
struct Workload {
  std::vector<std::string> Honest, Forged;
  explicit Workload(int count) {
    for (int i = 0; i < count; ++i) {
      if (i % 4 == 3) {
        std::string forged = Replay(1000 + i, "FORGED");
        // Puts a 9 before the digits, so 1003 becomes 91003 while the sum line still seals 1003;
        // the fake verifier then refuses the file.
        forged.replace(forged.find("score="), 6, "score=9");
        Forged.push_back(forged);
      } else {
        Honest.push_back(Replay(1000 + i, "P" + std::to_string(i)));
      }
    }
  }
};

class Faults : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    folder = MakeScratchFolder("faults");
    db = folder + "/scores.db";
    if (std::string(GetParam()) == "postgresql") {
      cluster = StartPostgres();
      if (cluster.Url.empty()) GTEST_FAIL() << cluster.Error;
      db = cluster.Url;
    }
    Start();
  }
  void TearDown() override {
    KillServer(server, SIGTERM);
    StopPostgres(cluster);
    RemoveFolder(folder);
  }
  // Called again after each kill. The port is chosen afresh, so clients made for the earlier
  // process may no longer reach the server.
  void Start() {
    server = StartServer(db, {"--verifier", FAKE_VERIFIER_EXE, "--verify-seconds", "5", "--retake-seconds", "2",
                              "--per-minute", "100000", "--workers", "2", "--answer-seconds", "20"},
                         folder + "/server.log");
    ASSERT_GT(server.Pid, 0);
  }
  // Sends every replay until the server has given each a final answer.
  void SendAll(const std::vector<std::string>& replays, std::map<std::string, std::string>& answers) {
    // One deadline covers the whole list; a replay without a final answer by then gets no entry in
    // answers.
    auto deadline = std::chrono::steady_clock::now() + 120s;
    for (const std::string& replay : replays) {
      while (std::chrono::steady_clock::now() < deadline) {
        auto client = ClientFor(server, 20);
        auto res = client->Post("/api/replays", replay, "application/octet-stream");
        // A dropped connection or any other status, such as 503, means another try. A replay
        // stored just before a kill can come back as 409, which is why a duplicate counts as
        // final.
        if (res && (res->status == 200 || res->status == 409 || res->status == 422)) {
          answers[Sha256Hex(replay)] = res->status == 200 ? "accepted" : res->status == 409 ? "duplicate" : "refused";
          break;
        }
        std::this_thread::sleep_for(50ms);
      }
    }
  }
  // Every honest replay listed exactly once, no forged one, nothing left waiting.
  void ExpectBoardsWhole(const Workload& work) {
    auto client = ClientFor(server);
    std::map<std::string, int> listed;
    for (int i = 0; i < 100; ++i) {
      auto counts = StateCounts(db);
      listed = Listed(*client);
      // Uses >= so that surplus entries also end the wait, and the size check below reports them.
      if (counts["queued"] + counts["working"] == 0 && listed.size() >= work.Honest.size()) break;
      std::this_thread::sleep_for(200ms);
    }
    // Indexing adds a 0 entry for a missing id, so afterwards listed holds every honest id and the
    // size check can fail only on ids that are not honest.
    for (const std::string& r : work.Honest) EXPECT_EQ(listed[Sha256Hex(r)], 1) << "accepted once, listed once";
    for (const std::string& r : work.Forged) EXPECT_EQ(listed.count(Sha256Hex(r)), 0u) << "a forged replay listed";
    EXPECT_EQ(listed.size(), work.Honest.size());
    auto counts = StateCounts(db);
    EXPECT_EQ(counts["queued"] + counts["working"], 0) << "the queue went on";
  }
  std::string folder, db;
  PostgresCluster cluster;
  ServerProcess server;
};

TEST_P(Faults, KilledDuringVerificationTheQueueGoesOn) {
  Workload work(0);
  // The extra line follows the sum, so the seal still holds; the verifier just sleeps a second
  // before its verdict.
  for (int i = 0; i < 6; ++i) work.Honest.push_back(Replay(50 + i, "SLOW", "sleep=1\n"));
  work.Forged.push_back(Replay(7, "SLOWCHEAT", "sleep=1\ncheat=1\n"));
  std::vector<std::thread> senders;
  for (const std::string& r : work.Honest) senders.emplace_back([&, r] { ClientFor(server, 3)->Post("/api/replays", r, "x"); });
  senders.emplace_back([&] { ClientFor(server, 3)->Post("/api/replays", work.Forged[0], "x"); });
  // Shorter than the one-second sleep, so the kill lands while verifications are still running;
  // the working count taken next confirms it.
  std::this_thread::sleep_for(600ms);
  auto before = StateCounts(db);
  KillServer(server, SIGKILL);
  for (std::thread& t : senders) t.join();
  auto after = StateCounts(db);
  std::printf("[ faults ] %s, SIGKILL during verification: %d working, %d queued at the kill\n", GetParam(),
              after["working"], after["queued"]);
  EXPECT_GT(before["working"], 0) << "the kill came during verification";
  Start();
  std::map<std::string, std::string> answers;
  // Sent again because a post cut off by the kill may never have reached the store.
  SendAll(work.Honest, answers);
  ExpectBoardsWhole(work);
}

TEST_P(Faults, KilledAtRandomMomentsNothingIsLostOrDoubled) {
  Workload work(48);
  std::vector<std::string> all = work.Honest;
  all.insert(all.end(), work.Forged.begin(), work.Forged.end());
  std::mt19937 random(7);
  std::shuffle(all.begin(), all.end(), random);
  std::map<std::string, std::string> answers[4];
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([&, t] {
      std::vector<std::string> mine;
      // Thread t takes items t, t + 4, t + 8 and so on, 12 of the 48 each, and writes only to its
      // own answers map.
      for (size_t i = size_t(t); i < all.size(); i += 4) mine.push_back(all[i]);
      SendAll(mine, answers[t]);
    });
  int kills = 0, duringWork = 0;
  for (int round = 0; round < 8; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + random() % 120));
    KillServer(server, SIGKILL);
    ++kills;
    // Counted between the kill and the restart, so these are rows the dead server left unfinished.
    if (StateCounts(db)["working"] > 0) ++duringWork;
    Start();
  }
  for (std::thread& t : senders) t.join();
  std::printf("[ faults ] %s, %d SIGKILLs at random moments, %d with a verification or its store write under way\n",
              GetParam(), kills, duringWork);
  for (auto& a : answers)
    for (auto& [id, answer] : a)
      for (const std::string& f : work.Forged) EXPECT_FALSE(Sha256Hex(f) == id && answer == "accepted");
  ExpectBoardsWhole(work);
}

TEST_P(Faults, TheStoreStoppedAndStartedUnderLoad) {
  if (std::string(GetParam()) != "postgresql") GTEST_SKIP() << "only a PostgreSQL server can be stopped";
  Workload work(60);
  std::vector<std::string> all = work.Honest;
  all.insert(all.end(), work.Forged.begin(), work.Forged.end());
  std::map<std::string, std::string> answers[4];
  std::atomic<int> unavailable{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([&, t] {
      std::vector<std::string> mine;
      for (size_t i = size_t(t); i < all.size(); i += 4) mine.push_back(all[i]);
      for (const std::string& r : mine) {
        // This first round posts each replay once, only to count 503 answers; SendAll then repeats
        // them all until each has a final one.
        auto res = ClientFor(server, 20)->Post("/api/replays", r, "x");
        if (res && res->status == 503) ++unavailable;
        std::this_thread::sleep_for(20ms);
      }
      SendAll(mine, answers[t]);
    });
  std::this_thread::sleep_for(300ms);
  // Passing false keeps the cluster's folder, which the restart needs.
  ASSERT_TRUE(StopPostgres(cluster, false));
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(RestartPostgres(cluster));
  for (std::thread& t : senders) t.join();
  std::printf("[ faults ] postgresql stopped for 1.5 s under load: %d submissions answered 503 meanwhile\n",
              unavailable.load());
  ExpectBoardsWhole(work);
  // Signal 0 delivers nothing and only tests that the process exists; Start is not called again
  // here, so this is the pid from SetUp.
  EXPECT_EQ(server.Pid > 0 && kill(server.Pid, 0) == 0, true) << "the server lived through it";
}

INSTANTIATE_TEST_SUITE_P(Stores, Faults, testing::Values("sqlite", "postgresql"));

}  // namespace
