// The desktop sends score submissions from one worker thread, started with
// the first of them, in the order they were queued; the game thread never
// waits for the network except at the end of the run, and then only as
// long as it chooses.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/http_post.h"
#include "platform/submit.h"

namespace {

struct SubmitJob {
  std::string Tag, Url, Bytes;
};

std::mutex jobsLock;
std::condition_variable jobsChanged;
std::deque<SubmitJob> jobs;
bool sending = false;   // the worker holds a job it took
bool stopping = false;  // no more jobs come: the worker ends when done
std::atomic<bool> cancel{false};
std::thread worker;

SubmitAnswerRec SendOverNetwork(const std::string& url, const std::string& bytes, const std::atomic<bool>& cancelled) {
  HttpAnswerRec http = PostBytes(url, bytes, cancelled);
  return {"", http.Status, http.Status ? http.Body : http.Failure};
}

SubmitSender sender = SendOverNetwork;

void RunWorker() {
  std::unique_lock<std::mutex> hold(jobsLock);
  for (;;) {
    jobsChanged.wait(hold, [] { return !jobs.empty() || stopping; });
    if (jobs.empty()) return;
    SubmitJob job = std::move(jobs.front());
    jobs.pop_front();
    sending = true;
    hold.unlock();
    SubmitAnswerRec answer = sender(job.Url, job.Bytes, cancel);
    answer.Tag = job.Tag;
    if (!cancel) HandBackSubmitAnswer(std::move(answer));
    hold.lock();
    sending = false;
    jobsChanged.notify_all();
  }
}

}  // namespace

void SetSubmitSender(SubmitSender chosen) { sender = chosen ? chosen : SendOverNetwork; }

void SubmitInBackground(const std::string& tag, const std::string& url, const std::string& bytes) {
  std::lock_guard<std::mutex> hold(jobsLock);
  jobs.push_back({tag, url, bytes});
  if (!worker.joinable()) worker = std::thread(RunWorker);
  jobsChanged.notify_all();
}

void FinishSubmitting(uint32_t waitMs) {
  std::unique_lock<std::mutex> hold(jobsLock);
  if (!worker.joinable()) return;
  stopping = true;
  jobsChanged.notify_all();
  if (!jobsChanged.wait_for(hold, std::chrono::milliseconds(waitMs), [] { return jobs.empty() && !sending; })) {
    cancel = true;
    jobs.clear();
  }
  hold.unlock();
  worker.join();
  // A later run of the same process (the tests) starts afresh.
  hold.lock();
  stopping = false;
  cancel = false;
}

SubmitAnswerRec SubmitNow(const std::string& url, const std::string& bytes) {
  std::atomic<bool> never{false};
  return sender(url, bytes, never);
}

// The window has the console for it.
void ShowSubmitAnswer(const std::string&) {}
