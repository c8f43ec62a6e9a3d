// skyrattler-scores: the verified high-score server. Submissions are
// replayed by the game's own verifier before they reach a board.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "game_files.h"
#include "rate_limit.h"
#include "routes.h"
#include "store.h"
#include "submissions.h"
#include "workers.h"

namespace {

// Turns the command line into settings and runs the server on them until a signal ends it. `main`
// keeps a fixed order: options, signal mask, store, routes, port, workers, then the listening
// loop, which holds the main thread. The store is opened and migrated before `main` starts a
// thread, and the workers start once the port is bound, so a start that fails takes nothing from
// the queue. On SIGINT or SIGTERM a waiting thread stops the listening loop, and `main` then joins
// the workers.
struct ServerOptions {
  std::string Host = "127.0.0.1";
  int Port = 8643;
  std::string Db;
  std::string Web;
  int HttpThreads = 16;
  int PerMinute = 10;
  WorkerSettings Workers;
  RouteSettings Routes;
};

const char* kUsage =
    "usage: skyrattler-scores [options]\n"
    "  --listen HOST:PORT     where to answer (default 127.0.0.1:8643; port 0 picks a free one)\n"
    "  --db WHERE             a SQLite file (default scores.db in the program's folder)\n"
    "                         or postgresql://user@host/database\n"
    "  --verifier PROGRAM     the game that checks each replay (default: skyrattler beside this program)\n"
    "  --packs DIR            the mission packs (*.srm) a game may be played in; a game in any\n"
    "                         other pack is refused (default: none)\n"
    "  --workers N            verifiers run at once (default: half the cores, 1 to 8)\n"
    "  --verify-seconds N     CPU and wall time for one verification (default 20)\n"
    "  --verify-memory MB     memory for one verification (default 512)\n"
    "  --per-minute N         submissions per address per minute (default 10)\n"
    "  --queue-limit N        submissions waiting before new ones are turned away (default 1000)\n"
    "  --answer-seconds N     how long a submitter waits for the verdict (default 30)\n"
    "  --body-seconds N       how long a replay may take to arrive (default 10)\n"
    "  --retake-seconds N     a submission a worker took longer ago is taken again: that\n"
    "                         worker died (default twice the verification's wall time)\n"
    "  --web DIR              also serve the browser game from DIR under /game/\n";

// readlink writes no terminating zero, so the string is built from the size it returns. When the
// link cannot be read, the folder is the current one.
std::string ProgramFolder() {
  char path[PATH_MAX];
  ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
  if (size <= 0) return ".";
  return std::filesystem::path(std::string(path, size_t(size))).parent_path().string();
}

// The whole text has to be the number: "12x" and an empty text are refused, and `value` changes
// only on success. A number too large for a long comes back as the largest long, which is above
// each `high` used here.
bool ReadCount(const char* text, int low, int high, int& value) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || v < low || v > high) return false;
  value = int(v);
  return true;
}

// The last colon divides host from port, so an IPv6 host may hold colons of its own: "[::1]:8643"
// gives the host "::1", without its brackets, and port 8643.
bool ReadListen(const std::string& text, ServerOptions& o) {
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  o.Host = text.substr(0, colon);
  if (o.Host.size() > 2 && o.Host.front() == '[' && o.Host.back() == ']') o.Host = o.Host.substr(1, o.Host.size() - 2);
  return ReadCount(text.c_str() + colon + 1, 0, 65535, o.Port);
}

bool ReadOptions(int argc, char** argv, ServerOptions& o) {
  std::string folder = ProgramFolder();
  o.Db = folder + "/scores.db";
  o.Workers.Limits.Program = folder + "/skyrattler";
  // hardware_concurrency answers 0 when the count is unknown; the clamp makes that 1 worker, while
  // 6 cores give 3 and 32 cores give 8.
  o.Workers.Count = std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 8);
  int seconds = 20, retake = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") return std::fputs(kUsage, stdout), std::exit(0), false;
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    bool ok = true;
    // The packs folder is kept as an absolute path because each verifier runs in a folder of its
    // own, where a relative one would point elsewhere.
    if (arg == "--listen") ok = ReadListen(value, o);
    else if (arg == "--db") o.Db = value;
    else if (arg == "--verifier") o.Workers.Limits.Program = value;
    else if (arg == "--packs") ok = std::filesystem::is_directory(value), o.Workers.Limits.Packs = std::filesystem::absolute(value).string();
    else if (arg == "--web") o.Web = value;
    else if (arg == "--workers") ok = ReadCount(value, 1, 64, o.Workers.Count);
    else if (arg == "--verify-seconds") ok = ReadCount(value, 1, 3600, seconds);
    else if (arg == "--verify-memory") ok = ReadCount(value, 16, 65536, o.Workers.Limits.MemoryMegabytes);
    else if (arg == "--per-minute") ok = ReadCount(value, 1, 1000000, o.PerMinute);
    else if (arg == "--answer-seconds") ok = ReadCount(value, 0, 600, o.Routes.AnswerSeconds);
    else if (arg == "--retake-seconds") ok = ReadCount(value, 1, 7200, retake);
    else if (arg == "--body-seconds") ok = ReadCount(value, 1, 600, o.Routes.BodySeconds);
    else if (arg == "--queue-limit") {
      int limit = 0;
      ok = ReadCount(value, 1, 10000000, limit);
      o.Routes.MostQueued = limit;
    } else ok = false;
    if (!ok) return std::fprintf(stderr, "skyrattler-scores: cannot use %s %s\n", arg.c_str(), value), false;
  }
  // The default of 20 gives a CPU limit of 20 seconds, a wall limit of 25 and a claim that goes
  // stale after 50.
  o.Workers.Limits.CpuSeconds = seconds;
  o.Workers.Limits.WallSeconds = seconds + 5;
  // `retake` is 0 only when the option was not given, since ReadCount refuses a 0 for it.
  o.Workers.StaleSeconds = retake ? retake : 2 * (seconds + 5);
  return true;
}

// Set before the signal thread starts, which reads it without a lock.
httplib::Server* Running = nullptr;

// SIGINT and SIGTERM end the server in order: no new requests, the
// verifications under way finished and stored.
void WatchSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  int sig = 0;
  sigwait(&set, &sig);
  Running->stop();
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions o;
  if (!ReadOptions(argc, argv, o)) return std::fputs(kUsage, stderr), 2;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // Threads inherit this mask, so it has to be set before one is started: a thread with these
  // signals unblocked would take their default action, and the process would end with
  // verifications under way.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  signal(SIGPIPE, SIG_IGN);
  std::string error;
  if (!UseStore(o.Db, error)) return std::fprintf(stderr, "skyrattler-scores: cannot open the store: %s\n", error.c_str()), 1;
  SetSubmissionsPerMinute(o.PerMinute);

  httplib::Server server;
  server.new_task_queue = [&] { return new httplib::ThreadPool(size_t(o.HttpThreads)); };
  server.set_payload_max_length(o.Routes.MostReplayBytes);
  server.set_read_timeout(5, 0);
  server.set_write_timeout(5, 0);
  // A pool thread stays with its connection while that is kept alive, so these two bounds decide
  // how soon it is free for another client.
  server.set_keep_alive_max_count(20);
  server.set_keep_alive_timeout(5);
  AddRoutes(server, o.Routes);
  if (!o.Web.empty() && !AddGameFiles(server, o.Web, error))
    return std::fprintf(stderr, "skyrattler-scores: cannot serve the game: %s\n", error.c_str()), 1;
  int port = o.Port == 0 ? server.bind_to_any_port(o.Host) : (server.bind_to_port(o.Host, o.Port) ? o.Port : -1);
  if (port < 0) return std::fprintf(stderr, "skyrattler-scores: cannot listen on %s:%d\n", o.Host.c_str(), o.Port), 1;
  std::printf("skyrattler-scores: listening on http://%s:%d/ (store: %s)\n", o.Host.c_str(), port,
              BackendFor(o.Db).Name);
  // Output to a pipe or file is held in a buffer, and a program waiting there to learn which port
  // was picked would otherwise not see the line.
  std::fflush(stdout);
  StartWorkers(o.Workers);
  Running = &server;
  std::thread signals(WatchSignals);
  signals.detach();
  server.listen_after_bind();
  StopWorkers();
  return 0;
}
