// Finished games sent to the player's score server (the setting
// scores_server; nothing is ever sent while it is empty). Each kept replay
// of a finished game goes when it is kept, in the background; the answer
// becomes a line in the console history and the log. A replay the server
// did not answer for stays unsent, and goes again at the next start.
#pragma once

#include <string>

#include "platform/submit.h"

// The record of what was sent where: replays/sent.txt, a line per replay
// and server ("NAME URL").
std::string SentRecordPath();

// Where the replays go this run: the setting, unless a web page served by
// a score server gave its own (empty: nowhere).
void UseScoresServer(const std::string& url);
const std::string& ScoresServer();

// A replay just kept (its file name and bytes): sent if it is a finished game.
void OfferKeptReplay(const std::string& name, const std::string& bytes);
// The start of a run: every kept finished game not yet sent to this server.
void OfferUnsentReplays();
// Once a pass: the answers that came, as console lines.
void ReportScoreAnswers();
// The run's end: a short wait for what is still on its way, then the
// answers that came.
void FinishScoreSubmissions();

// The console line for an answer to the replay named tag, and whether the
// server has settled the replay (it is not sent again).
struct AnswerReadingRec {
  std::string Line;
  bool Settled = false;
  bool Taken = false;  // accepted, queued for checking, or on the board already
};
AnswerReadingRec ReadScoreAnswer(const SubmitAnswerRec& answer);

// --submit FILE: sends one replay at once and prints the answer; 0 when the
// server took it, 1 when it refused it or could not be reached.
int SubmitReplayFile(const std::string& path);
