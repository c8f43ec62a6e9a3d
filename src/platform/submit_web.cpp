// In a web page the page's own fetch sends score submissions: the page has
// no threads, and a fetch never holds the game up. Its answer arrives
// between two passes and waits in the queue for the game thread.
#include <emscripten.h>

#include <utility>

#include "platform/submit.h"

namespace {

constexpr uint32_t kWaitStepMs = 50;

int lastTicket = 0;
std::vector<std::pair<int, std::string>> underWay;  // each fetch's ticket and the tag it answers for

}  // namespace

// The answer is bounded as the desktop's is; a minute without one is no answer.
EM_JS(void, FetchSubmission, (int ticket, const char* url, const char* data, int size), {
  var bytes = HEAPU8.slice(data, data + size);
  var stop = typeof AbortController === 'function' ? new AbortController() : null;
  var timer = setTimeout(function() { if (stop) stop.abort(); }, 60000);
  function answer(status, text) {
    clearTimeout(timer);
    if (ABORT || runtimeExited) return;
    var length = lengthBytesUTF8(text) + 1;
    var at = _malloc(length);
    stringToUTF8(text, at, length);
    _SkyrattlerSubmitAnswer(ticket, status, at);
    _free(at);
  }
  fetch(UTF8ToString(url), {method: 'POST', body: bytes, cache: 'no-store', credentials: 'omit',
                            headers: {'Content-Type': 'application/octet-stream'}, signal: stop ? stop.signal : undefined})
    .then(function(res) { return res.text().then(function(text) { answer(res.status, text.slice(0, 65536)); }); })
    .catch(function(e) { answer(0, String(e && e.message || e)); });
});

// The page decides where its answer line goes (web/scores.js).
EM_JS(void, ShowOnPage, (const char* line), {
  if (Module['skyrattlerScoreAnswer']) Module['skyrattlerScoreAnswer'](UTF8ToString(line));
});

extern "C" EMSCRIPTEN_KEEPALIVE void SkyrattlerSubmitAnswer(int ticket, int status, const char* body) {
  for (auto it = underWay.begin(); it != underWay.end(); ++it)
    if (it->first == ticket) {
      HandBackSubmitAnswer({it->second, status, body});
      underWay.erase(it);
      return;
    }
}

void SubmitInBackground(const std::string& tag, const std::string& url, const std::string& bytes) {
  underWay.push_back({++lastTicket, tag});
  FetchSubmission(lastTicket, url.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

// The page's fetches answer only while the game gives the page its turns,
// so the game sleeps in steps until they have or the time is up. What has
// not answered by then goes again at the next visit.
void FinishSubmitting(uint32_t waitMs) {
  for (uint32_t waited = 0; !underWay.empty() && waited < waitMs; waited += kWaitStepMs) emscripten_sleep(kWaitStepMs);
  underWay.clear();
}

// The command line's --submit has no page to run in.
SubmitAnswerRec SubmitNow(const std::string&, const std::string&) {
  return {"", 0, "a web page sends in the background only"};
}

void ShowSubmitAnswer(const std::string& line) { ShowOnPage(line.c_str()); }
