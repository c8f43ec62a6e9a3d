// Each worker takes one submission at a time from the store, runs the
// verifier on it and writes the verdict; between jobs it waits to be woken,
// and looks at the store every half second for work other servers queued.
#include "workers.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "submissions.h"

namespace {

std::mutex WakeLock;
std::condition_variable WorkWaiting, VerdictWritten;
uint64_t WakeCount = 0;
std::atomic<bool> Stopping{false};
std::vector<std::thread> Threads;

void WorkOn(const WorkerSettings& settings, const std::string& id, const std::string& replay) {
  VerdictRec verdict = VerifyWithProgram(settings.Limits, replay);
  bool written = verdict.Final ? FinishSubmission(id, verdict, NowSeconds()) : ReleaseSubmission(id);
  if (!verdict.Final) std::fprintf(stderr, "skyrattler-scores: %s, the submission waits\n", verdict.Reason.c_str());
  if (!written) std::fprintf(stderr, "skyrattler-scores: a verdict could not be stored; it will be verified again\n");
  VerdictWritten.notify_all();
  // A verifier that could not start will not start a moment later either.
  if (!verdict.Final) std::this_thread::sleep_for(std::chrono::seconds(1));
}

void RunWorker(WorkerSettings settings) {
  while (!Stopping) {
    uint64_t seen;
    {
      std::lock_guard<std::mutex> hold(WakeLock);
      seen = WakeCount;
    }
    std::string id, replay;
    int64_t now = NowSeconds();
    if (ClaimSubmission(now, now - settings.StaleSeconds, id, replay)) {
      WorkOn(settings, id, replay);
      continue;
    }
    std::unique_lock<std::mutex> hold(WakeLock);
    WorkWaiting.wait_for(hold, std::chrono::milliseconds(500), [&] { return Stopping || WakeCount != seen; });
  }
}

}  // namespace

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void StartWorkers(const WorkerSettings& settings) {
  for (int i = 0; i < settings.Count; ++i) Threads.emplace_back(RunWorker, settings);
}

void WakeWorkers() {
  {
    std::lock_guard<std::mutex> hold(WakeLock);
    ++WakeCount;
  }
  WorkWaiting.notify_one();
}

void WaitForVerdicts(int milliseconds) {
  std::unique_lock<std::mutex> hold(WakeLock);
  VerdictWritten.wait_for(hold, std::chrono::milliseconds(milliseconds));
}

void StopWorkers() {
  Stopping = true;
  WorkWaiting.notify_all();
  for (std::thread& t : Threads) t.join();
  Threads.clear();
}
