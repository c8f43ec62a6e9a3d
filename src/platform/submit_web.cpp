// A web page has no threads and no way yet to name a score server, so it
// sends nothing: a submission is answered at once as not sent, and the
// replay stays unsent for a build that can send it.
#include "platform/submit.h"

void SubmitInBackground(const std::string& tag, const std::string&, const std::string&) {
  HandBackSubmitAnswer({tag, 0, "this page does not send games"});
}

void FinishSubmitting(uint32_t) {}

SubmitAnswerRec SubmitNow(const std::string&, const std::string&) { return {"", 0, "this page does not send games"}; }

void ShowSubmitAnswer(const std::string&) {}
