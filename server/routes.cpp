// Every answer of the API is JSON; what a client sent is checked before the
// store sees it, and only ever reaches it as a statement parameter.
#include "routes.h"

#include <httplib.h>

#include <chrono>

#include "board_page.h"
#include "core/json.h"
#include "rate_limit.h"
#include "submissions.h"
#include "workers.h"

namespace {

using Clock = std::chrono::steady_clock;

// An id is exactly 64 lowercase hex digits; capitals are refused, not folded. Handlers test it
// before asking the store, and ReplayFile also relies on it when it builds a header from the id.
bool IsId(const std::string& text) {
  if (text.size() != 64) return false;
  for (char ch : text)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
  return true;
}

void Answer(httplib::Response& res, int status, const std::string& json) {
  res.status = status;
  res.set_content(json + "\n", "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& reason) {
  Answer(res, status, "{\"status\":\"refused\",\"reason\":" + JsonUtf8Text(reason) + "}");
}

// Gives the members without braces, so a caller can put a status in front of them or wrap them as
// one element of a list. JsonUtf8Text supplies the quotes around each text.
std::string Figures(const SubmissionRec& s) {
  return "\"id\":" + JsonUtf8Text(s.Id) + ",\"mode\":" + JsonUtf8Text(s.Mode) + ",\"difficulty\":" +
         std::to_string(s.Difficulty) + ",\"pack\":" + JsonUtf8Text(s.Pack) + ",\"score\":" + std::to_string(s.Score) +
         ",\"name\":" + JsonUtf8Text(s.Name) + ",\"passes\":" + std::to_string(s.Passes) +
         ",\"time\":" + std::to_string(s.SubmittedAt) + ",\"rank\":" + std::to_string(s.Rank);
}

// The answer for a submission in the state it has now; `fresh` when this
// request is the one that stored it.
void AnswerSubmission(httplib::Response& res, const SubmissionRec& s, bool fresh) {
  SubmissionRec first;
  // The figures sent are those of the first submission of the game, not of this one.
  if (s.State == "duplicate" && FindSubmission(s.DuplicateOf, first))
    return Answer(res, 409, "{\"status\":\"duplicate\",\"reason\":\"this game was submitted before\"," + Figures(first) + "}");
  // Tested before `fresh`, so sending a refused replay again still gives 422 with its reason
  // instead of a bare 409.
  if (s.State == "refused") return Answer(res, 422, "{\"status\":\"refused\",\"id\":" + JsonUtf8Text(s.Id) +
                                                     ",\"reason\":" + JsonUtf8Text(s.Reason) + "}");
  // Figures go out only for an accepted replay; in other states the sender gets just the id.
  if (!fresh) return Answer(res, 409, "{\"status\":\"duplicate\",\"reason\":\"this replay was submitted before\"," +
                                          (s.State == "accepted" ? Figures(s) : "\"id\":" + JsonUtf8Text(s.Id)) + "}");
  if (s.State == "accepted") return Answer(res, 200, "{\"status\":\"accepted\"," + Figures(s) + "}");
  // The wait in Submit ran out before a verdict. The id lets the client ask again at
  // /api/submissions/.
  Answer(res, 202, "{\"status\":\"queued\",\"id\":" + JsonUtf8Text(s.Id) + "}");
}

// Reads the body as it arrives: cut off when it grows too big or comes too slowly.
bool ReadBody(const httplib::ContentReader& reader, const RouteSettings& settings, std::string& body, std::string& why) {
  // One deadline covers the whole body, so a sender gains no time by trickling small pieces. The
  // steady clock is unaffected when the system time is changed.
  auto deadline = Clock::now() + std::chrono::seconds(settings.BodySeconds);
  bool ok = reader([&](const char* data, size_t length) {
    // Checked before appending, so body never exceeds the limit: with a limit of 1000 and 900
    // bytes held, a piece of 100 fits and one of 101 ends the reading. The comma expression sets
    // why and returns false.
    if (body.size() + length > settings.MostReplayBytes) return why = "the replay is too big", false;
    if (Clock::now() > deadline) return why = "the replay arrived too slowly", false;
    body.append(data, length);
    return true;
  });
  if (ok && body.empty()) why = "no replay was sent";
  return ok && !body.empty();
}

void Submit(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
            const RouteSettings& settings) {
  int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
  // The slot is taken before the body is read, so submissions that are later refused count against
  // the address too.
  if (!TakeSubmissionSlot(req.remote_addr, nowMs)) return Fail(res, 429, "too many submissions; try again in a minute");
  std::string body, why;
  if (!ReadBody(reader, settings, body, why)) {
    // The library refuses a declared length beyond the limit before any byte reaches us.
    if (res.status == 413) why = "the replay is too big";
    if (why.empty()) why = "the replay was cut off";
    // The status is chosen by comparing the text, so this wording must stay identical here, in the
    // 413 case above and in ReadBody.
    return Fail(res, why == "the replay is too big" ? 413 : 400, why);
  }
  if (QueuedCount() >= settings.MostQueued) return Fail(res, 503, "the server is busy; try again later");
  bool added = false;
  SubmissionRec s;
  if (!AddSubmission(body, NowSeconds(), added, s)) return Fail(res, 503, "the score store is not available");
  if (added) WakeWorkers();
  auto deadline = Clock::now() + std::chrono::seconds(settings.AnswerSeconds);
  // Only the request that stored the replay waits; a repeated one is answered at once from the
  // state found. The record is read again after each wait, because the verdict is written to the
  // store and not to s. With AnswerSeconds at 0 the loop is skipped and a queued replay gets 202.
  while (added && (s.State == "queued" || s.State == "working") && Clock::now() < deadline) {
    WaitForVerdicts(100);
    FindSubmission(s.Id, s);
  }
  AnswerSubmission(res, s, added);
}

bool ReadBoardKey(const httplib::Request& req, BoardKey& key) {
  key.Mode = req.has_param("mode") ? req.get_param_value("mode") : "modern";
  std::string difficulty = req.has_param("difficulty") ? req.get_param_value("difficulty") : "1";
  key.Pack = req.has_param("pack") ? req.get_param_value("pack") : "";
  if (key.Mode != "modern" && key.Mode != "classic") return false;
  // Exactly one character from 1 to 3, so "10", "+1" and an empty value are refused without any
  // number parsing.
  if (difficulty.size() != 1 || difficulty[0] < '1' || difficulty[0] > '3') return false;
  key.Difficulty = difficulty[0] - '0';
  return key.Pack.size() <= 64;
}

void Scores(const httplib::Request& req, httplib::Response& res) {
  BoardKey key;
  if (!ReadBoardKey(req, key)) return Fail(res, 400, "mode is modern or classic, difficulty 1 to 3");
  std::vector<SubmissionRec> rows;
  if (!ReadBoard(key, rows)) return Fail(res, 503, "the score store is not available");
  std::string json = "{\"mode\":" + JsonUtf8Text(key.Mode) + ",\"difficulty\":" + std::to_string(key.Difficulty) +
                     ",\"pack\":" + JsonUtf8Text(key.Pack) + ",\"scores\":[";
  // The comma goes before each row except the first; a board without rows gives an empty list.
  for (size_t i = 0; i < rows.size(); ++i) json += (i ? ",{" : "{") + Figures(rows[i]) + "}";
  Answer(res, 200, json + "]}");
}

void Submission(const httplib::Request& req, httplib::Response& res) {
  SubmissionRec s;
  std::string id = req.matches[1];
  // A malformed id and an unknown one get the same 404.
  if (!IsId(id) || !FindSubmission(id, s)) return Fail(res, 404, "no such submission");
  if (s.State == "queued" || s.State == "working") return Answer(res, 200, "{\"status\":\"queued\",\"id\":" + JsonUtf8Text(id) + "}");
  // Passed as fresh because asking about an id is not a second submission: an accepted one answers
  // 200, not 409.
  AnswerSubmission(res, s, true);
}

void ReplayFile(const httplib::Request& req, httplib::Response& res) {
  std::string id = req.matches[1], replay;
  if (!IsId(id) || !ReadAcceptedReplay(id, replay)) return Fail(res, 404, "no such replay on the boards");
  res.set_header("Content-Disposition", "attachment; filename=\"" + id.substr(0, 16) + ".replay\"");
  res.set_content(replay, "application/octet-stream");
}

void Page(const httplib::Request&, httplib::Response& res) {
  std::vector<BoardKey> keys;
  std::vector<BoardSection> boards;
  bool ok = ListBoards(keys);
  for (const BoardKey& key : keys) {
    boards.push_back({key, {}});
    // ReadBoard stands left of `&& ok` so that it runs even after an earlier failure. One board
    // that fails turns the whole page into a 503 rather than leaving a gap in it.
    ok = ReadBoard(key, boards.back().Rows) && ok;
  }
  if (!ok) {
    res.status = 503;
    return res.set_content("<!DOCTYPE html><p>The score store is not available.</p>\n", "text/html; charset=utf-8");
  }
  // The page needs no script at all: a browser is told to run none.
  res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
  res.set_content(BoardPage(boards), "text/html; charset=utf-8");
}

}  // namespace

void AddRoutes(httplib::Server& server, const RouteSettings& settings) {
  // The settings are captured by value, since the handler runs long after this call has returned.
  // Taking a ContentReader hands the body over piece by piece, which ReadBody needs for its
  // limits.
  server.Post("/api/replays", [settings](const httplib::Request& req, httplib::Response& res,
                                         const httplib::ContentReader& reader) { Submit(req, res, reader, settings); });
  server.Get("/api/scores", Scores);
  server.Get(R"(/api/submissions/([^/]+))", Submission);
  server.Get(R"(/api/replays/([^/]+))", ReplayFile);
  server.Get("/", Page);
  // Set on the server, not on one route, so it also covers handlers registered elsewhere on it.
  server.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
}
