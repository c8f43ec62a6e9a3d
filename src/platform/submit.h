// Sending a finished game to a score server without holding the game up:
// the sending happens beside the game (a worker thread on the desktop, the
// page's own fetch in a browser) and every answer is handed back through a
// queue that the game thread empties once a pass.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct SubmitAnswerRec {
  std::string Tag;   // the name the submission was queued under
  int Status = 0;    // the HTTP status; 0 when no answer came at all
  std::string Body;  // the answer's body, or in words why none came
};

// The address a replay is POSTed to on a score server, or "" for a server
// that is no plain http or https address.
std::string SubmissionUrl(const std::string& server);

// Queues bytes to be POSTed to url and returns at once.
void SubmitInBackground(const std::string& tag, const std::string& url, const std::string& bytes);
// The answers that came since the last call, in the order they came.
std::vector<SubmitAnswerRec> TakeSubmitAnswers();
// The run ends: waits up to waitMs for what is queued, then gives up on the
// rest (a transfer under way is cut off) and stops the sending. What was
// given up on has no answer.
void FinishSubmitting(uint32_t waitMs);
// Sends at once and waits for the answer (the command line's --submit).
SubmitAnswerRec SubmitNow(const std::string& url, const std::string& bytes);
// An answer the player should see beside the game (in a web page, the line
// below the canvas; a desktop window has the console for it).
void ShowSubmitAnswer(const std::string& line);

// How one POST is made: the network's own way unless a test puts another
// in. cancel turns true when the run gives up on the transfer.
using SubmitSender = SubmitAnswerRec (*)(const std::string& url, const std::string& bytes,
                                         const std::atomic<bool>& cancel);
void SetSubmitSender(SubmitSender sender);

// The forms of the service hand their answers to the one queue here.
void HandBackSubmitAnswer(SubmitAnswerRec answer);
