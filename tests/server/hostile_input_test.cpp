// Clients that mean harm: too much, too slowly, not HTTP at all, markup and
// SQL in every text, random files. The server stays up, lists nothing bad
// and shows every text escaped.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "scores_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Sends a live server oversized, slow, malformed and injected input and checks that it refuses or
// escapes it and goes on answering. Ordinary requests go through the httplib client; Connect and
// Raw write bytes straight to a socket for requests that a client library would not produce. The
// fixture uses the fake verifier, so that Replay can make accepted entries with chosen names and
// packs, and a body limit of 2 seconds to keep the slow case short. The rate limit test stands
// apart because it needs a limit of 3, where the fixture sets 1000.
class HostileInput : public testing::Test {
 protected:
  void SetUp() override {
    folder = MakeScratchFolder("hostile");
    server = StartServer(folder + "/scores.db",
                         {"--verifier", FAKE_VERIFIER_EXE, "--per-minute", "1000", "--body-seconds", "2"},
                         folder + "/server.log");
    ASSERT_GT(server.Pid, 0);
    client = ClientFor(server);
  }
  void TearDown() override {
    KillServer(server, SIGTERM);
    RemoveFolder(folder);
  }
  int Connect() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(uint16_t(server.Port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A silent server makes recv fail after 15 seconds instead of hanging the test. The caller
    // owns the returned descriptor and must close it.
    timeval wait{15, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    return fd;
  }
  // Sends the bytes raw and returns whatever comes back before the server closes.
  std::string Raw(const std::string& bytes) {
    int fd = Connect();
    // The server may close before it has read everything. Without MSG_NOSIGNAL the resulting
    // SIGPIPE would end the test process.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Closes only the sending side: the server sees the end of the input while its answer can
    // still be read.
    shutdown(fd, SHUT_WR);
    std::string answer;
    char buffer[4096];
    // The loop ends on 0, when the server has closed, and on -1, a reset or the timeout; what
    // arrived before that is still returned.
    ssize_t got;
    while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, size_t(got));
    close(fd);
    return answer;
  }
  void ExpectStillServing() {
    auto res = client->Get("/api/scores");
    ASSERT_TRUE(res) << "the server stopped answering";
    EXPECT_EQ(res->status, 200);
  }
  std::string folder;
  ServerProcess server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(HostileInput, TooMuchOrTooSlowlyIsCutOff) {
  auto big = client->Post("/api/replays", std::string(600 * 1024, 'x'), "application/octet-stream");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);

  std::string chunked = "POST /api/replays HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
  // Chunk sizes are hexadecimal: 8000 is 32768 bytes, and 20 of them make 655360, more than the
  // 614400 refused above. No length is announced, so the server has to count as it reads.
  for (int i = 0; i < 20; ++i) chunked += "8000\r\n" + std::string(0x8000, 'y') + "\r\n";
  std::string answer = Raw(chunked + "0\r\n\r\n");
  // Only an acceptance is ruled out, as the connection may be dropped before an answer gets
  // through.
  EXPECT_EQ(answer.find("HTTP/1.1 200"), std::string::npos) << answer.substr(0, 200);

  // One byte a quarter second: never idle long enough for the read timeout,
  // still cut off when the whole body takes too long.
  auto start = Clock::now();
  int fd = Connect();
  std::string head = "POST /api/replays HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n";
  send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  bool cut = false;
  // At most 60 bytes go out in about 15 seconds, far short of the promised 100000, so the body
  // cannot complete and only the server can end the loop early.
  for (int i = 0; i < 60 && !cut; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    cut = send(fd, "z", 1, MSG_NOSIGNAL) < 0;
    char b[512];
    // With MSG_DONTWAIT a quiet connection gives -1. Zero means the server closed and a positive
    // count that it answered; both count as cut off.
    if (!cut && recv(fd, b, sizeof b, MSG_DONTWAIT) >= 0) cut = true;
  }
  close(fd);
  EXPECT_TRUE(cut);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));

  // Headers that never end are cut off by the read timeout.
  start = Clock::now();
  fd = Connect();
  // The 25 bytes are the request line, 16, and the Host line, 9. The blank line that would end the
  // headers is left out.
  send(fd, "GET / HTTP/1.1\r\nHost: x\r\n", 25, MSG_NOSIGNAL);
  char b[64];
  // Blocks until the server answers or closes. The socket's own timeout of 15 seconds lies above
  // the 12 allowed below, so a server that just waits fails the check.
  recv(fd, b, sizeof b, 0);
  close(fd);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(12));
  ExpectStillServing();
}

TEST_F(HostileInput, MalformedHttpIsAnsweredOrDropped) {
  // The request with a zero byte is built with its length, 20, because a plain C string would end
  // at that byte.
  std::string requests[] = {
      "\r\n\r\n",
      "GARBAGE\r\n\r\n",
      "GET\r\n\r\n",
      "GET / HTTP/9.9\r\n\r\n",
      "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n",
      "GET / HTTP/1.1\r\n" + std::string(20000, 'h') + ": v\r\n\r\n",
      "POST /api/replays HTTP/1.1\r\nContent-Length: -5\r\n\r\nabc",
      "POST /api/replays HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\nabc",
      "POST /api/replays HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n",
      "POST /api/replays HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffff\r\nabc\r\n",
      std::string("GET /\0/ HTTP/1.1\r\n\r\n", 20),
      "GET /api/scores?mode=%ZZ&difficulty=%00 HTTP/1.1\r\n\r\n",
  };
  for (const std::string& request : requests) {
    std::string answer = Raw(request);
    // An empty answer passes too: dropping the connection is as good as an error status.
    EXPECT_EQ(answer.find("HTTP/1.1 200"), std::string::npos) << request.substr(0, 60) << " -> " << answer.substr(0, 80);
    ExpectStillServing();
  }
}

TEST_F(HostileInput, MarkupQuotesAndSqlStayText) {
  const std::string markup = "<b>\"x'&</b>", sql = "';DROP TABLE", pack = "x' OR '1'='1";
  auto a = client->Post("/api/replays", Replay(300, markup), "application/octet-stream");
  // The pack puts this replay on a board of its own, so its score of 200 must not show up in
  // queries for other packs.
  auto b = client->Post("/api/replays", Replay(200, sql, "", {{"pack", pack}}), "application/octet-stream");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->status, 200) << a->body;
  EXPECT_EQ(b->status, 200) << b->body;

  auto page = client->Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->body.find(markup), std::string::npos) << "shown unescaped";
  EXPECT_EQ(page->body.find(pack), std::string::npos) << "shown unescaped";
  // The raw text being absent would also hold for a page that left the name out; finding the
  // escaped form shows that it is there.
  EXPECT_NE(page->body.find("&lt;b&gt;&quot;x&#39;&amp;&lt;/b&gt;"), std::string::npos);
  // The first semicolon ends the entity for the quote, the second is the one from the name.
  EXPECT_NE(page->body.find("&#39;;DROP TABLE"), std::string::npos);
  EXPECT_EQ(page->get_header_value("Content-Security-Policy").find("script"), std::string::npos);

  std::string board = ScoresJson(*client);
  EXPECT_NE(board.find(R"("name":"\u003cb\u003e\"x'\u0026\u003c/b\u003e")"), std::string::npos) << board;
  // Percent-decoded, the pack reads x' OR '1'='1, exactly the submitted text, so the lookup must
  // match it literally.
  EXPECT_NE(ScoresJson(*client, "mode=modern&difficulty=1&pack=x%27%20OR%20%271%27%3D%271").find(R"("score":200)"),
            std::string::npos)
      << "the pack is a value, not SQL";
  for (const char* query : {"mode=modern%27%20--&difficulty=1", "mode=modern&difficulty=1%20OR%201=1",
                            "mode=modern&difficulty=1&pack=%27%20OR%201=1%20--"}) {
    auto res = client->Get((std::string("/api/scores?") + query).c_str());
    ASSERT_TRUE(res);
    // Refused, or an answer for some board; never a row of another pack.
    EXPECT_TRUE(res->status == 400 || res->body.find(R"("score":200)") == std::string::npos) << query << res->body;
  }
  for (const char* path : {"/api/replays/'%20OR%201=1%20--", "/api/replays/..%2F..%2Fetc%2Fpasswd",
                           "/api/submissions/1;DELETE%20FROM%20submissions"}) {
    auto res = client->Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404) << path;
  }
  EXPECT_NE(ScoresJson(*client).find(R"("score":300)"), std::string::npos) << "the table is still there";
}

TEST_F(HostileInput, FuzzCorpusFilesAreRefusedAndNotListed) {
  int sent = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SKYRATTLER_SOURCE_DIR "/fuzz/corpus")) {
    if (!entry.is_regular_file() || sent >= 40) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Empty files are skipped without counting towards the 40.
    if (bytes.str().empty()) continue;
    auto res = client->Post("/api/replays", bytes.str(), "application/octet-stream");
    ASSERT_TRUE(res) << entry.path();
    EXPECT_EQ(res->status, 422) << entry.path() << res->body;
    ++sent;
  }
  EXPECT_GT(sent, 0);
  EXPECT_NE(ScoresJson(*client).find(R"("scores":[])"), std::string::npos);
}

TEST(RateLimit, AnAddressGetsItsSubmissionsPerMinuteAndNoMore) {
  std::string folder = MakeScratchFolder("rate");
  ServerProcess server = StartServer(folder + "/scores.db", {"--verifier", FAKE_VERIFIER_EXE, "--per-minute", "3"},
                                     folder + "/server.log");
  ASSERT_GT(server.Pid, 0);
  auto client = ClientFor(server);
  std::vector<int> statuses;
  for (int i = 0; i < 5; ++i) {
    auto res = client->Post("/api/replays", Replay(i, "R"), "application/octet-stream");
    statuses.push_back(res ? res->status : -1);
  }
  // Each replay has a different score, 0 to 4, so none is turned down as a duplicate: three pass
  // and the fourth and fifth meet the limit.
  EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
  KillServer(server, SIGTERM);
  RemoveFolder(folder);
}

}  // namespace
