// The score submissions' hand-back: the sending runs beside the caller,
// answers come back only when the game thread takes them, in the order
// queued, and the end of a run waits only as long as it is told to.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/submit.h"

namespace {

std::atomic<bool> gateOpen{false};
std::atomic<int> sends{0};
std::atomic<bool> sawCancel{false};
std::mutex threadsLock;
std::vector<std::thread::id> senderThreads;

SubmitAnswerRec EchoWhenOpen(const std::string& url, const std::string& bytes, const std::atomic<bool>& cancel) {
  {
    std::lock_guard<std::mutex> hold(threadsLock);
    senderThreads.push_back(std::this_thread::get_id());
  }
  while (!gateOpen && !cancel) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  sawCancel = sawCancel || cancel;
  ++sends;
  return {"", 200, url + " " + bytes};
}

class Submitting : public testing::Test {
 protected:
  void SetUp() override {
    gateOpen = false;
    sends = 0;
    sawCancel = false;
    senderThreads.clear();
    SetSubmitSender(EchoWhenOpen);
    TakeSubmitAnswers();
  }
  void TearDown() override {
    gateOpen = true;
    FinishSubmitting(10000);
    SetSubmitSender(nullptr);
    TakeSubmitAnswers();
  }
};

TEST_F(Submitting, AnswersComeBackOnlyWhenTakenAndInTheOrderQueued) {
  SubmitInBackground("first", "http://a", "1");
  SubmitInBackground("second", "http://b", "2");
  // The sender is held: queuing returned at once, and nothing has come back.
  EXPECT_TRUE(TakeSubmitAnswers().empty());
  gateOpen = true;
  FinishSubmitting(10000);
  std::vector<SubmitAnswerRec> answers = TakeSubmitAnswers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].Tag, "first");
  EXPECT_EQ(answers[0].Body, "http://a 1");
  EXPECT_EQ(answers[1].Tag, "second");
  EXPECT_EQ(answers[1].Status, 200);
  EXPECT_TRUE(TakeSubmitAnswers().empty()) << "each answer is handed back once";
  ASSERT_EQ(senderThreads.size(), 2u);
  EXPECT_NE(senderThreads[0], std::this_thread::get_id()) << "the sending runs beside the game";
}

TEST_F(Submitting, TheEndOfARunCutsOffWhatDidNotComeInTime) {
  SubmitInBackground("stuck", "http://a", "1");
  SubmitInBackground("waiting", "http://a", "2");
  while (sends == 0 && senderThreads.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  auto before = std::chrono::steady_clock::now();
  FinishSubmitting(200);
  auto waited = std::chrono::steady_clock::now() - before;
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_TRUE(sawCancel) << "the transfer under way is told to stop";
  EXPECT_EQ(sends, 1) << "what was still queued is given up";
  EXPECT_TRUE(TakeSubmitAnswers().empty()) << "a cut-off transfer has no answer";

  // The next run's submissions are sent again.
  gateOpen = true;
  SubmitInBackground("later", "http://a", "3");
  FinishSubmitting(10000);
  std::vector<SubmitAnswerRec> answers = TakeSubmitAnswers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].Tag, "later");
}

TEST_F(Submitting, ARunThatSentNothingEndsAtOnce) {
  auto before = std::chrono::steady_clock::now();
  FinishSubmitting(10000);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  EXPECT_EQ(sends, 0);
}

}  // namespace
