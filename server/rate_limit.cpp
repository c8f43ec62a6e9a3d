// A sliding minute per address; the table forgets an address as soon as its
// minute is over, and is cleared whole if a flood of addresses fills it.
#include "rate_limit.h"

#include <deque>
#include <map>
#include <mutex>

namespace {

constexpr size_t kMostAddresses = 100000;
constexpr int64_t kMinute = 60000;

std::mutex Lock;
int PerMinute = 10;
std::map<std::string, std::deque<int64_t>> Recent;

void Forget(int64_t now) {
  for (auto it = Recent.begin(); it != Recent.end();) {
    while (!it->second.empty() && it->second.front() <= now - kMinute) it->second.pop_front();
    it = it->second.empty() ? Recent.erase(it) : std::next(it);
  }
}

}  // namespace

void SetSubmissionsPerMinute(int count) {
  std::lock_guard<std::mutex> hold(Lock);
  PerMinute = count;
}

bool TakeSubmissionSlot(const std::string& address, int64_t now) {
  std::lock_guard<std::mutex> hold(Lock);
  if (Recent.size() >= kMostAddresses) Forget(now);
  if (Recent.size() >= kMostAddresses) Recent.clear();
  std::deque<int64_t>& times = Recent[address];
  while (!times.empty() && times.front() <= now - kMinute) times.pop_front();
  if (int(times.size()) >= PerMinute) return false;
  times.push_back(now);
  return true;
}
