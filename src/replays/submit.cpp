// The game's side of the score server: what is sent, what the answers say
// to the player, and the record that keeps a replay from going twice.
#include "replays/submit.h"

#include <cstdio>
#include <set>
#include <sstream>

#include "core/json.h"
#include "log/log.h"
#include "platform/file_limits.h"
#include "platform/system.h"
#include "replays/replay_file.h"
#include "replays/shelf.h"
#include "screens/settings.h"

namespace {

// Long enough for a short game to be checked before the program closes;
// what is cut off goes again at the next start.
constexpr uint32_t kEndingWaitMs = 5000;
constexpr size_t kMostShownText = 160;
constexpr size_t kMostSentRecordBytes = 1 << 20;

std::string server;
bool serverChosen = false;
bool recordRead = false;
bool downSaid = false;
std::set<std::string> sent;

void ReadSentRecord() {
  if (recordRead) return;
  recordRead = true;
  std::string text;
  if (!ReadFileContents(SentRecordPath(), text, kMostSentRecordBytes)) return;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) sent.insert(line);
}

// Only the replays still kept stay in the record, so it never outgrows the folder.
void NoteSent(const std::string& name) {
  sent.insert(name + " " + ScoresServer());
  std::string text;
  for (const std::string& line : sent)
    if (FileExists(ReplayFolder() + line.substr(0, line.find(' ')))) text += line + "\n";
  std::string why;
  if (!ReplaceFileContents(SentRecordPath(), text, &why))
    TryWriteConsole("The record of sent replays could not be kept: " + why, 1);
}

bool IsFinishedGame(const std::string& bytes) {
  ReplayRec replay;
  std::string reason;
  return DecodeReplay(bytes, replay, reason) && replay.Figures.Ended;
}

void Offer(const std::string& name, const std::string& bytes) {
  std::string url = SubmissionUrl(ScoresServer());
  if (url.empty() || !IsFinishedGame(bytes)) return;
  ReadSentRecord();
  if (!sent.count(name + " " + ScoresServer())) SubmitInBackground(name, url, bytes);
}

// What a server says is shown as plain text of a bounded length.
std::string Shown(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c >= 0x20 && c < 0x7f && out.size() < kMostShownText) out += c;
  return out;
}

// A field of the server's JSON answer, a text or a number, "" when absent
// (or when the answer is no JSON at all).
std::string Field(const std::string& body, const std::string& key) {
  JsonValue answer = ParseJson(body);
  const JsonValue& value = answer[key];
  bool plain = value.What == JsonValue::Text || value.What == JsonValue::Number;
  return plain ? Shown(value.Chars) : "";
}

std::string BoardPlace(const std::string& body) {
  std::string rank = Field(body, "rank"), mode = Field(body, "mode");
  if (rank.empty()) return "";
  return ", rank " + rank + " on the " + (mode.empty() ? "" : mode + " ") + "board at difficulty " +
         Field(body, "difficulty");
}

}  // namespace

std::string SentRecordPath() { return ReplayFolder() + "sent.txt"; }

void UseScoresServer(const std::string& url) {
  server = url;
  serverChosen = true;
}

const std::string& ScoresServer() { return serverChosen ? server : Settings.ScoresServer; }


void OfferKeptReplay(const std::string& name, const std::string& bytes) { Offer(name, bytes); }

void OfferUnsentReplays() {
  if (SubmissionUrl(ScoresServer()).empty()) return;
  for (const std::string& name : ListFiles(ReplayFolder(), "*.skyreplay")) {
    std::string bytes;
    if (ReadFileContents(ReplayFolder() + name, bytes, kMostReplayBytes)) Offer(name, bytes);
  }
}

AnswerReadingRec ReadScoreAnswer(const SubmitAnswerRec& answer) {
  std::string name = Shown(answer.Tag), reason = Field(answer.Body, "reason");
  switch (answer.Status) {
    case 0: return {"Score server not reachable (" + Shown(answer.Body) + "): " + name + " was not sent", false, false};
    case 200:
      return {"Score server: " + name + " accepted with score " + Field(answer.Body, "score") + BoardPlace(answer.Body),
              true, true};
    case 202: return {"Score server: " + name + " is queued to be checked", true, true};
    case 409: {
      std::string place = BoardPlace(answer.Body);
      return {"Score server: " + name + " was sent before" + place, true, !place.empty()};
    }
    case 400:
    case 413:
    case 422:
      return {"Score server: " + name + " refused: " + (reason.empty() ? "no reason given" : reason), true, false};
    default:
      return {"Score server: " + name + " not taken (" + std::to_string(answer.Status) +
                  (reason.empty() ? "" : ", " + reason) + ")",
              false, false};
  }
}

void ReportScoreAnswers() {
  for (const SubmitAnswerRec& answer : TakeSubmitAnswers()) {
    // A server that is down says so once, not once for every replay waiting.
    if (answer.Status == 0 && downSaid) continue;
    downSaid = answer.Status == 0;
    AnswerReadingRec reading = ReadScoreAnswer(answer);
    std::string line = reading.Line + (reading.Settled ? "" : "; it is sent again at the next start");
    TryWriteConsole(line, 1);
    ShowSubmitAnswer(line);
    if (reading.Settled) NoteSent(answer.Tag);
  }
}

void FinishScoreSubmissions() {
  FinishSubmitting(kEndingWaitMs);
  ReportScoreAnswers();
}

int SubmitReplayFile(const std::string& path) {
  std::string url = SubmissionUrl(ScoresServer());
  if (url.empty()) {
    std::fprintf(stderr, "skyrattler: no score server is set: put 'scores_server = http://HOST:PORT' in %s\n",
                 "settings.cfg (or the file of --settings)");
    return 1;
  }
  std::string bytes, why;
  if (!ReadChosenFile(path, bytes, kMostReplayBytes, &why)) {
    std::fprintf(stderr, "skyrattler: cannot read '%s': %s\n", path.c_str(), why.c_str());
    return 1;
  }
  std::string name = path.substr(path.find_last_of('/') + 1);
  SubmitAnswerRec answer = SubmitNow(url, bytes);
  answer.Tag = name;
  AnswerReadingRec reading = ReadScoreAnswer(answer);
  std::printf("%s\n", reading.Line.c_str());
  return reading.Taken ? 0 : 1;
}
