// The hand-back queue of the score submissions, filled by whatever does the
// sending and emptied by the game thread, and the address they go to.
#include "platform/submit.h"

#include <mutex>
#include <utility>

namespace {

constexpr size_t kMostServerAddress = 200;

std::mutex answersLock;
std::vector<SubmitAnswerRec> answers;

}  // namespace

std::string SubmissionUrl(const std::string& address) {
  if (address.size() > kMostServerAddress) return "";
  if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) return "";
  for (char c : address)
    if (c <= 0x20 || c >= 0x7f) return "";
  std::string base = address;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/api/replays";
}

void HandBackSubmitAnswer(SubmitAnswerRec answer) {
  std::lock_guard<std::mutex> hold(answersLock);
  answers.push_back(std::move(answer));
}

std::vector<SubmitAnswerRec> TakeSubmitAnswers() {
  std::lock_guard<std::mutex> hold(answersLock);
  return std::exchange(answers, {});
}
