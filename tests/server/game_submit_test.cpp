// The game sends its finished games to the real server on loopback: a game
// played headless with a scores_server setting is listed at its verified
// score and its answer is a console line; with the server down the run
// says so in one line, keeps the replay and sends it at the next start;
// --submit of a forged file is refused with the reason.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scores_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the real game as a child process against a real score server and checks what the two leave
// behind: exit code, standard output, the dumped console history, the replays folder and the
// server's board. The fixture prepares a scratch folder with the game's archives and the key
// script; RunGame starts the game on that folder and PlayGame adds the headless options. A test
// has to call NameServer before it runs the game, because the command line only points at
// settings.cfg. The folder outlives each run within a test, so a later start finds the replays and
// the sent list of an earlier one.
const char* kKeys =
    "10 RETURN down\n12 RETURN up\n100 UP down\n160 UP up\n170 RIGHT down\n200 SPACE down\n400 SPACE up\n"
    "420 RIGHT up\n430 LEFT down\n600 SPACE down\n700 SPACE up\n800 LEFT up\n900 ESCAPE down\n902 ESCAPE up\n"
    "1010 SPACE down\n1012 SPACE up\n";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Exit is -1 when the child did not end by itself, for example when a signal killed it, and 127
// when the game could not be executed.
struct RunRec {
  int Exit = -1;
  std::string Out;   // standard output
  std::string Dump;  // the state dump, which holds the console history
};

RunRec RunGame(const std::string& folder, std::vector<std::string> args) {
  std::vector<std::string> all = {SKYRATTLER_EXE, "--data-dir", folder, "--settings", folder + "/settings.cfg"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv holds raw pointers into the strings of all, so all must not change after this loop. The
  // closing null ends the list for execv.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string out = folder + "/out.txt";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit leaves without running the test process's exit handlers
    // or flushing its copied buffers a second time.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RunRec run;
  run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = ReadAll(out);
  // A run without --dump-state does not name this file, so Dump is then empty or left from an
  // earlier run. The --submit checks read Out instead.
  run.Dump = ReadAll(folder + "/dump.json");
  return run;
}

// The default of 1100 frames lies past the last number in the key script, 1012. A call with 5
// stays below its first, 10, so it starts the game without playing one to its end.
RunRec PlayGame(const std::string& folder, const std::string& seed, int frames = 1100) {
  return RunGame(folder, {"--headless", "--virtual-clock", "16", "--seed", seed, "--keys", folder + "/game.keys",
                          "--frames", std::to_string(frames), "--dump-state", folder + "/dump.json"});
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count separately: "aa"
  // is found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::vector<std::string> KeptReplays(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder + "/replays"))
    if (entry.path().extension() == ".skyreplay") names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

class GameSubmission : public testing::Test {
 protected:
  void SetUp() override {
    folder = MakeScratchFolder("game-submit");
    fs::path build = fs::path(SKYRATTLER_EXE).parent_path();
    // The game is started with --data-dir set to the scratch folder, so its archives must lie
    // there and not only beside the program.
    for (const char* archive : {"graphics.qpk", "sound.qpk"}) fs::copy_file(build / archive, fs::path(folder) / archive);
    std::ofstream(folder + "/game.keys") << kKeys;
  }
  void TearDown() override {
    // KillServer returns at once when Pid is not positive, so this also holds for tests that have
    // already stopped the server.
    KillServer(server, SIGTERM);
    RemoveFolder(folder);
  }
  void StartScores() {
    server = StartServer(folder + "/scores.db", {"--per-minute", "1000"}, folder + "/server.log");
    ASSERT_GT(server.Pid, 0);
    client = ClientFor(server);
  }
  void NameServer(int port) {
    std::ofstream(folder + "/settings.cfg") << "scores_server = http://127.0.0.1:" << port << "/\n";
  }
  std::string folder;
  ServerProcess server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(GameSubmission, AFinishedGameIsListedAtItsVerifiedScoreAndTheAnswerIsAConsoleLine) {
  StartScores();
  NameServer(server.Port);
  RunRec run = PlayGame(folder, "3");
  EXPECT_EQ(run.Exit, 0);
  std::vector<std::string> kept = KeptReplays(folder);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NE(run.Dump.find("Score server: " + kept[0] + " accepted with score 0, rank 1 on the modern board"),
            std::string::npos)
      << run.Dump;
  std::string board = ScoresJson(*client);
  EXPECT_NE(board.find(R"("score":0,"name":"","passes":1001)"), std::string::npos) << board;
  // The list holds the replay's name, a space and the address exactly as NameServer wrote it,
  // closing slash included.
  EXPECT_EQ(ReadAll(folder + "/replays/sent.txt"), kept[0] + " http://127.0.0.1:" + std::to_string(server.Port) + "/\n");

  // Sent once only: the next start sends nothing again.
  run = PlayGame(folder, "3", 5);
  EXPECT_EQ(run.Dump.find("Score server"), std::string::npos) << run.Dump;
}

TEST_F(GameSubmission, AServerThatIsDownCostsOneLineAndTheReplayGoesAtTheNextStart) {
  // A port with nothing behind it: the server's, before it starts.
  StartScores();
  int port = server.Port;
  KillServer(server, SIGTERM);
  NameServer(port);
  RunRec run = PlayGame(folder, "3");
  EXPECT_EQ(run.Exit, 0);
  EXPECT_EQ(Count(run.Dump, "Score server"), 1u) << run.Dump;
  EXPECT_NE(run.Dump.find("Score server not reachable"), std::string::npos) << run.Dump;
  EXPECT_NE(run.Dump.find("it is sent again at the next start"), std::string::npos) << run.Dump;
  ASSERT_EQ(KeptReplays(folder).size(), 1u);
  EXPECT_FALSE(fs::exists(folder + "/replays/sent.txt"));
  // A second game with the server still down: both wait, one line again.
  run = PlayGame(folder, "4");
  EXPECT_EQ(Count(run.Dump, "Score server"), 1u) << run.Dump;
  ASSERT_EQ(KeptReplays(folder).size(), 2u);

  // StartServer puts its own --listen with port 0 first and these arguments after it, so the later
  // one has to win. Only then does the server answer on the port that settings.cfg already names.
  server = StartServer(folder + "/scores.db", {"--listen", "127.0.0.1:" + std::to_string(port), "--per-minute", "1000"},
                       folder + "/server.log");
  ASSERT_GT(server.Pid, 0);
  client = ClientFor(server);
  // Five frames finish no new game, so both accepted answers belong to the two replays that were
  // waiting.
  run = PlayGame(folder, "5", 5);
  EXPECT_EQ(Count(run.Dump, " accepted with score "), 2u) << run.Dump;
  std::string board = ScoresJson(*client);
  EXPECT_EQ(Count(board, "\"id\""), 2u) << board;
}

TEST_F(GameSubmission, SubmitSendsOneByHandAndAForgedFileIsRefusedWithTheReason) {
  StartScores();
  NameServer(server.Port);
  PlayGame(folder, "3");
  // The game was sent when it was kept; by hand it is on the board already.
  std::vector<std::string> kept = KeptReplays(folder);
  ASSERT_EQ(kept.size(), 1u);
  std::string replay = ReadAll(folder + "/replays/" + kept[0]);
  std::string damaged = replay;
  // XOR with a nonzero value always changes the byte, whatever it held, and the file keeps its
  // length.
  damaged[damaged.size() / 2] ^= 0x5a;
  std::ofstream(folder + "/forged.skyreplay", std::ios::binary) << damaged;
  RunRec run = RunGame(folder, {"--submit", folder + "/forged.skyreplay"});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_EQ(run.Out, "Score server: forged.skyreplay refused: damaged or truncated file\n");
  // The inner search finds the first id and the outer one starts just behind it, so npos means
  // that there is no second entry.
  EXPECT_EQ(ScoresJson(*client).find("\"id\"", ScoresJson(*client).find("\"id\"") + 1), std::string::npos);

  run = RunGame(folder, {"--submit", folder + "/replays/" + kept[0]});
  // A replay the server already has counts as success: the exit code is 0, while a refusal or an
  // unreachable server gives 1.
  EXPECT_EQ(run.Exit, 0) << run.Out;
  EXPECT_NE(run.Out.find(" was sent before, rank 1 on the modern board"), std::string::npos) << run.Out;

  KillServer(server, SIGTERM);
  run = RunGame(folder, {"--submit", folder + "/replays/" + kept[0]});
  EXPECT_EQ(run.Exit, 1);
  // rfind with position 0 tests only the start of the text, which leaves the detail inside the
  // bracket open.
  EXPECT_EQ(run.Out.rfind("Score server not reachable (", 0), 0u) << run.Out;
}

}  // namespace
