// Load on loopback: clients submitting replays and reading the boards at
// once. Prints submissions verified per second per core and the 50th/99th
// percentile answer time of GET /api/scores, on SQLite and PostgreSQL.
// Run by hand: build/tests/server/scores_load_bench [submissions]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "scores_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Measures one store under mixed load: eight threads submit replays while four others read a board
// without pause, then it prints the throughput and the read latencies. The submitters draw their
// numbers from one shared atomic counter, so each replay is sent once with its own score, and they
// stop when it reaches submissions. The readers run until the flag is cleared, which must happen
// before they are joined or the join would never return. Time is taken once the submitters are
// done, before the readers wind down.
void Measure(const char* label, const std::string& db, int submissions, int workers) {
  std::string folder = MakeScratchFolder("load");
  ServerProcess server = StartServer(db, {"--verifier", FAKE_VERIFIER_EXE, "--per-minute", "1000000", "--workers",
                                          std::to_string(workers), "--queue-limit", "100000"},
                                     folder + "/server.log");
  if (server.Pid <= 0) return (void)std::printf("%s: the server did not start\n", label);
  std::atomic<int> next{0}, accepted{0};
  std::atomic<bool> submitting{true};
  auto start = Clock::now();
  std::vector<std::thread> submitters;
  for (int t = 0; t < 8; ++t)
    submitters.emplace_back([&] {
      auto client = ClientFor(server);
      for (int i; (i = next++) < submissions;) {
        auto res = client->Post("/api/replays", Replay(i, "LOAD" + std::to_string(i % 100)), "application/octet-stream");
        if (res && res->status == 200) ++accepted;
      }
    });
  // One list per reader, so no lock is needed; they are merged after the threads have been joined.
  std::vector<double> latencies[4];
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&, t] {
      auto client = ClientFor(server);
      while (submitting) {
        auto at = Clock::now();
        client->Get("/api/scores?mode=modern&difficulty=1");
        latencies[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - at).count());
      }
    });
  for (std::thread& t : submitters) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  submitting = false;
  for (std::thread& t : readers) t.join();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  // Takes the sample at the rounded-down position: with 200 reads p50 is index 99, from 0.5 * 199
  // = 99.5. No reads give 0.
  auto pct = [&](double p) { return all.empty() ? 0.0 : all[size_t(p * double(all.size() - 1))]; };
  std::printf("%-10s %5d accepted in %.2f s with %d workers: %.1f verified/s, %.1f verified/s per worker core; "
              "GET /api/scores (%zu reads) p50 %.2f ms, p99 %.2f ms\n",
              label, accepted.load(), seconds, workers, accepted / seconds, accepted / seconds / workers, all.size(),
              pct(0.50), pct(0.99));
  KillServer(server, SIGTERM);
  RemoveFolder(folder);
}

}  // namespace

int main(int argc, char** argv) {
  int submissions = argc > 1 ? std::atoi(argv[1]) : 400;
  // Half the hardware threads go to the workers, leaving room for the clients: 12 give 6, 32 are
  // held to 8, and an unknown count, reported as 0, gives 1.
  int workers = std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 8);
  // The database gets a folder apart from the one Measure creates and removes for its log.
  std::string folder = MakeScratchFolder("load-db");
  Measure("sqlite", folder + "/scores.db", submissions, workers);
  PostgresCluster cluster = StartPostgres();
  // Without a cluster the reason is printed and the SQLite figures still stand.
  if (cluster.Url.empty()) std::printf("postgresql: %s\n", cluster.Error.c_str());
  else Measure("postgresql", cluster.Url, submissions, workers);
  StopPostgres(cluster);
  RemoveFolder(folder);
}
