// The browser game served beside the boards (--web DIR): each file with its
// own type, the build's precompressed copy to a browser that takes it and
// sent as it is, the page's folder address ending in a slash, and nothing
// outside the folder's own plain files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scores_fixture.h"

namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// server starts or a file date is changed.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Lays out a small site and starts a server on it. The files that must not be served lie in a
// subfolder, under a dotted name and beside the site folder, so a 404 for them is a refusal and
// not a missing file.
class GameFiles : public testing::Test {
 protected:
  void SetUp() override {
    folder = MakeScratchFolder("game-files");
    site = folder + "/site";
    fs::create_directories(site + "/inner");
    Write(site + "/index.html", "<!doctype html><p>page");
    Write(site + "/skyrattler.js", "var game;");
    Write(site + "/skyrattler.js.br", "js as br");
    Write(site + "/skyrattler.js.gz", "js as gz");
    // The length is given because the leading zero byte would end a plain C string at once.
    Write(site + "/skyrattler.wasm", std::string("\0asm", 4));
    Write(site + "/skyrattler.data", "data");
    Write(site + "/skyrattler.data.gz", "data as gz");
    Write(site + "/manifest.webmanifest", "{}");
    Write(site + "/page.css", "body{}");
    Write(site + "/page.css.br", "css as br, left from an earlier build");
    Write(site + "/inner/secret.txt", "no");
    Write(site + "/.hidden", "no");
    Write(folder + "/scores-secret.txt", "no");
    // The brotli copy of the style sheet is older than the sheet itself.
    struct timespec old[2] = {{1000, 0}, {1000, 0}};
    // Sets access and modification time to 1000 s after the epoch, far older than page.css. The
    // copy must then be passed over and the sheet sent plain.
    utimensat(AT_FDCWD, (site + "/page.css.br").c_str(), old, 0);
    server = StartServer(folder + "/scores.db", {"--web", site}, folder + "/server.log");
    ASSERT_GT(server.Pid, 0) << "the server did not start";
    client = ClientFor(server);
    // Keeps the body as sent: texts such as "js as br" are no real compressed data and could not
    // be unpacked.
    client->set_decompress(false);
  }
  void TearDown() override {
    KillServer(server, SIGTERM);
    RemoveFolder(folder);
  }
  std::string folder, site;
  ServerProcess server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(GameFiles, EachFileGoesWithItsTypeAndTheCopyTheBrowserTakes) {
  struct Case {
    const char* Path;
    const char* Offered;  // Accept-Encoding
    const char* Type;
    const char* Encoding;
    const char* Body;
  };
  // With both encodings offered br wins, q=0 rules one out, and skyrattler.data, which has only a
  // gz copy, goes out as gzip.
  const Case cases[] = {
      {"/game/", "br, gzip", "text/html; charset=utf-8", "", "<!doctype html><p>page"},
      {"/game/index.html", "", "text/html; charset=utf-8", "", "<!doctype html><p>page"},
      {"/game/skyrattler.js", "gzip, deflate, br", "text/javascript", "br", "js as br"},
      {"/game/skyrattler.js", "gzip", "text/javascript", "gzip", "js as gz"},
      {"/game/skyrattler.js", "br;q=0, gzip;q=1.0", "text/javascript", "gzip", "js as gz"},
      {"/game/skyrattler.js", "", "text/javascript", "", "var game;"},
      {"/game/skyrattler.data", "br, gzip", "application/octet-stream", "gzip", "data as gz"},
      {"/game/skyrattler.wasm", "br, gzip", "application/wasm", "", "\0asm"},
      {"/game/manifest.webmanifest", "br", "application/manifest+json", "", "{}"},
      {"/game/page.css", "br", "text/css", "", "body{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Path) + " offered '" + c.Offered + "'");
    httplib::Headers headers;
    if (*c.Offered) headers.emplace("Accept-Encoding", c.Offered);
    auto res = client->Get(c.Path, headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), c.Type);
    EXPECT_EQ(res->get_header_value("Content-Encoding"), c.Encoding);
    // An absent header also reads as an empty string, so the count proves that a plain file
    // carries none.
    EXPECT_EQ(res->get_header_value_count("Content-Encoding"), *c.Encoding ? 1u : 0u);
    EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
    // strlen would give 0 for the wasm body, which starts with a zero byte, so its 4 bytes are
    // stated outright.
    EXPECT_EQ(res->body, std::string(c.Body, std::string(c.Path).find("wasm") != std::string::npos ? 4 : strlen(c.Body)));
  }
}

TEST_F(GameFiles, ThePageFolderEndsInASlashAndNothingElseIsServed) {
  auto bare = client->Get("/game");
  ASSERT_TRUE(bare);
  // The slash matters to the browser: from /game a relative name such as skyrattler.js would
  // resolve to /skyrattler.js, which the list below expects to be a 404.
  EXPECT_EQ(bare->status, 301);
  EXPECT_EQ(bare->get_header_value("Location"), "/game/");
  // Covers a subfolder, climbing out with plain and percent-encoded dots or slashes, a dotted
  // name, a compressed copy asked for by its own name, and a page file without the /game/ prefix.
  for (const char* path : {"/game/inner/secret.txt", "/game/inner/", "/game/../scores-secret.txt",
                           "/game/..%2fscores-secret.txt", "/game/%2e%2e/scores-secret.txt", "/game/.hidden",
                           "/game/skyrattler.js.br", "/game/missing.js", "/game/scores.db", "/skyrattler.js"}) {
    auto res = client->Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 404) << path << ": " << res->body;
  }
  // The boards are still the server's own.
  auto board = client->Get("/api/scores");
  ASSERT_TRUE(board);
  EXPECT_EQ(board->status, 200);
}

TEST(GameFilesFolder, AFolderWithoutAPageStopsTheServerWithTheReason) {
  std::string folder = MakeScratchFolder("game-files-none");
  ServerProcess server = StartServer(folder + "/scores.db", {"--web", folder + "/nothing"}, folder + "/server.log");
  // Pid is -1 when the server did not come up; the log is then read for the reason.
  EXPECT_EQ(server.Pid, -1);
  std::ifstream log(folder + "/server.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("cannot serve the game: " + folder + "/nothing holds no index.html"), std::string::npos) << text;
  KillServer(server, SIGTERM);
  RemoveFolder(folder);
}

}  // namespace
