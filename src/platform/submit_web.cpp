// In a web page the page's own fetch sends score submissions: the page
// has no threads, and fetch never holds the game up. The answer comes
// back between two passes and waits in the queue for the game thread.
#include <emscripten.h>

#include "platform/submit.h"

namespace {

int nextTicket = 0;
std::vector<std::pair<int, std::string>> tickets;  // the tag of each fetch under way

}  // namespace

EM_JS(void, FetchSubmission, (int ticket, const char* url, const char* data, int size), {
  var bytes = HEAPU8.slice(data, data + size);
  function answer(status, text) {
    if (ABORT || runtimeExited) return;
    var length = lengthBytesUTF8(text) + 1;
    var at = _malloc(length);
    stringToUTF8(text, at, length);
    Module['_SkyrattlerSubmitAnswer'](ticket, status, at);
    _free(at);
  }
  fetch(UTF8ToString(url), {method: 'POST', body: bytes, headers: {'Content-Type': 'application/octet-stream'}})
    .then(function(res) { return res.text().then(function(text) { answer(res.status, text.slice(0, 65536)); }); })
    .catch(function(e) { answer(0, String(e && e.message || e)); });
});

EM_JS(void, ShowBelowCanvas, (const char* line), {
  var place = document.getElementById('scores-answer');
  if (place) place.textContent = UTF8ToString(line);
});

extern "C" EMSCRIPTEN_KEEPALIVE void SkyrattlerSubmitAnswer(int ticket, int status, const char* body) {
  for (auto it = tickets.begin(); it != tickets.end(); ++it)
    if (it->first == ticket) {
      HandBackSubmitAnswer({it->second, status, body});
      tickets.erase(it);
      return;
    }
}

void SubmitInBackground(const std::string& tag, const std::string& url, const std::string& bytes) {
  tickets.push_back({++nextTicket, tag});
  FetchSubmission(nextTicket, url.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

// The page outlives the program: a fetch under way finishes on its own,
// and its replay goes again at the next visit if the answer came too late.
void FinishSubmitting(uint32_t) {}

SubmitAnswerRec SubmitNow(const std::string&, const std::string&) {
  return {"", 0, "a web page sends in the background only"};
}

void ShowSubmitAnswer(const std::string& line) { ShowBelowCanvas(line.c_str()); }
