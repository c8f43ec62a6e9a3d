// The hand-back queue of the score submissions: filled by whatever does the
// sending, emptied by the game thread.
#include "platform/submit.h"

#include <mutex>
#include <utility>

namespace {

std::mutex answersLock;
std::vector<SubmitAnswerRec> answers;

}  // namespace

void HandBackSubmitAnswer(SubmitAnswerRec answer) {
  std::lock_guard<std::mutex> hold(answersLock);
  answers.push_back(std::move(answer));
}

std::vector<SubmitAnswerRec> TakeSubmitAnswers() {
  std::lock_guard<std::mutex> hold(answersLock);
  return std::exchange(answers, {});
}
