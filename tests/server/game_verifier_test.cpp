// The server with the game's own verifier: a game played headless, its
// kept replay submitted, verified and listed at the game's own figures;
// the same file damaged is refused and never listed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scores_fixture.h"

namespace {

namespace fs = std::filesystem;

// Plays one game headless, posts the replay it kept to a score server running with its default
// verifier, and checks which copies are accepted and listed. The test body runs once on an SQLite
// file and once on a PostgreSQL cluster, as GetParam selects. SetUp brings up the store before the
// server that opens it; PlayGame then works in the same scratch folder and hands back the replay's
// bytes, from which the damaged and shortened copies are made.
const char* kKeys =
    "10 RETURN down\n12 RETURN up\n100 UP down\n160 UP up\n170 RIGHT down\n200 SPACE down\n400 SPACE up\n"
    "420 RIGHT up\n430 LEFT down\n500 P down\n502 P up\n560 P down\n562 P up\n600 SPACE down\n700 SPACE up\n"
    "800 LEFT up\n900 ESCAPE down\n902 ESCAPE up\n1010 SPACE down\n1012 SPACE up\n";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Modern Mode, Mission Style, Previous Menu, Main Menu; Modern Mode again
// and Arcade Style: a game in the first mission pack; Esc, Space.
const char* kPackKeys =
    "10 RETURN down\n12 RETURN up\n16 DOWN down\n18 DOWN up\n22 RETURN down\n24 RETURN up\n28 UP down\n30 UP up\n"
    "34 RETURN down\n36 RETURN up\n40 DOWN down\n42 DOWN up\n46 DOWN down\n48 DOWN up\n52 RETURN down\n"
    "54 RETURN up\n58 RETURN down\n60 RETURN up\n64 RETURN down\n66 RETURN up\n300 ESCAPE down\n302 ESCAPE up\n"
    "420 SPACE down\n422 SPACE up\n";

fs::path SamplePacks() { return fs::path(SKYRATTLER_EXE).parent_path() / "sample-packs"; }

// Plays the game headless in folder, on a calendar of the given date, and
// returns its kept replay's bytes.
std::string PlayGame(const std::string& folder, const char* date = "2027-01-01", const char* keys = kKeys) {
  fs::path build = fs::path(SKYRATTLER_EXE).parent_path();
  for (const char* archive : {"graphics.qpk", "sound.qpk"}) fs::copy_file(build / archive, fs::path(folder) / archive);
  if (keys == kPackKeys)
    for (const auto& pack : fs::directory_iterator(SamplePacks())) fs::copy_file(pack.path(), fs::path(folder) / pack.path().filename());
  std::ofstream(folder + "/game.keys") << keys;
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string keys = folder + "/game.keys";
    execl(SKYRATTLER_EXE, SKYRATTLER_EXE, "--headless", "--data-dir", folder.c_str(), "--virtual-clock", "16",
          "--seed", "3", "--keys", keys.c_str(), "--frames", "1100", "--date", date, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  for (const auto& entry : fs::directory_iterator(folder + "/replays")) return ReadAll(entry.path());
  return "";
}

class GameVerifier : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    folder = MakeScratchFolder("game-verifier");
    std::string db = folder + "/scores.db";
    if (std::string(GetParam()) == "postgresql") {
      cluster = StartPostgres();
      if (cluster.Url.empty()) GTEST_FAIL() << cluster.Error;
      db = cluster.Url;
    }
    // No --verifier: the game built beside the server.
    server = StartServer(db, {"--per-minute", "1000", "--packs", SamplePacks().string()}, folder + "/server.log");
    ASSERT_GT(server.Pid, 0);
    client = ClientFor(server);
  }
  void TearDown() override {
    KillServer(server, SIGTERM);
    StopPostgres(cluster);
    RemoveFolder(folder);
  }
  std::string folder;
  PostgresCluster cluster;
  ServerProcess server;
  std::unique_ptr<httplib::Client> client;
};

TEST_P(GameVerifier, APlayedGameIsListedAtItsVerifiedScoreAndADamagedCopyIsNot) {
  std::string replay = PlayGame(folder);
  ASSERT_FALSE(replay.empty()) << "the game kept no replay";
  std::string damaged = replay;
  damaged[damaged.size() / 2] ^= 0x5a;
  struct Case {
    std::string bytes;
    int status;
  } cases[] = {{damaged, 422}, {replay.substr(0, replay.size() * 2 / 3), 422}, {replay.substr(0, 10), 422},
               {replay, 200}, {replay, 409}};
  for (const Case& c : cases) {
    auto res = client->Post("/api/replays", c.bytes, "application/octet-stream");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
    if (c.status == 422) EXPECT_NE(res->body.find("\"reason\":\""), std::string::npos) << res->body;
  }
  std::string board = ScoresJson(*client);
  EXPECT_NE(board.find(R"("mode":"modern","difficulty":1,"pack":"","score":0,"name":"","passes":1001)"),
            std::string::npos)
      << board;
  EXPECT_EQ(board.find("\"id\""), board.find("\"id\"", board.find("\"scores\""))) << "one entry";
  EXPECT_EQ(board.find("\"id\"", board.find("\"id\"") + 1), std::string::npos) << board;

  // The same game played again on another day is another file of one game:
  // the board answers with the entry it has.
  std::string again = folder + "/again";
  fs::create_directories(again);
  std::string redated = PlayGame(again, "2027-01-03");
  ASSERT_FALSE(redated.empty());
  ASSERT_NE(redated, replay);
  auto duplicate = client->Post("/api/replays", redated, "application/octet-stream");
  ASSERT_TRUE(duplicate);
  EXPECT_EQ(duplicate->status, 409) << duplicate->body;
  EXPECT_NE(duplicate->body.find(R"("status":"duplicate","reason":"this game was submitted before")"), std::string::npos)
      << duplicate->body;
  EXPECT_NE(duplicate->body.find(R"("rank":1)"), std::string::npos) << duplicate->body;
  EXPECT_EQ(ScoresJson(*client), board) << "still one entry";

  // A game in a mission pack the server has is listed on that pack's board.
  std::string inPack = folder + "/pack";
  fs::create_directories(inPack);
  std::string packGame = PlayGame(inPack, "2027-01-01", kPackKeys);
  ASSERT_FALSE(packGame.empty());
  auto packed = client->Post("/api/replays", packGame, "application/octet-stream");
  ASSERT_TRUE(packed);
  EXPECT_EQ(packed->status, 200) << packed->body;
  EXPECT_EQ(packed->body.find(R"("pack":"")"), std::string::npos) << "a pack named: " << packed->body;

  int corpus = 0;
  for (const auto& entry : fs::directory_iterator(SKYRATTLER_SOURCE_DIR "/fuzz/corpus/fuzz_replay")) {
    std::string bytes = ReadAll(entry.path());
    for (size_t cut : {bytes.size(), bytes.size() / 2, size_t(21)}) {
      auto res = client->Post("/api/replays", bytes.substr(0, cut), "application/octet-stream");
      ASSERT_TRUE(res) << entry.path();
      EXPECT_TRUE(res->status == 200 || res->status == 422 || res->status == 409) << res->body;
      ++corpus;
    }
  }
  EXPECT_GT(corpus, 0);
  auto page = client->Get("/");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<td>0</td><td>1001</td>"), std::string::npos) << page->body;
}

INSTANTIATE_TEST_SUITE_P(Stores, GameVerifier, testing::Values("sqlite", "postgresql"));

}  // namespace
