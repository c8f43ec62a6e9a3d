// The POST of a score submission over libcurl.
#include <curl/curl.h>

#include <mutex>

#include "platform/http_post.h"

namespace {

// The server may take its time verifying a game before it answers.
constexpr long kConnectSeconds = 10;
// Bounds the whole transfer, so time spent connecting counts towards it.
constexpr long kAnswerSeconds = 60;

// libcurl hands over the body piece by piece, and a return other than the piece's size ends the
// transfer as an error. With 60000 bytes held, a piece of 6000 would make 66000, over 65536, so it
// is refused whole.
size_t TakeBody(char* data, size_t size, size_t count, void* out) {
  std::string& body = *static_cast<std::string*>(out);
  if (body.size() + size * count > kMostAnswerBytes) return 0;
  body.append(data, size * count);
  return size * count;
}

// Non-zero makes libcurl abort, so curl_easy_perform returns an error and PostBytes reports a
// failure.
int StopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

}  // namespace

HttpAnswerRec PostBytes(const std::string& url, const std::string& bytes, const std::atomic<bool>& cancel) {
  static std::once_flag started;
  std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  HttpAnswerRec answer;
  CURL* curl = curl_easy_init();
  if (!curl) return answer.Failure = "the HTTP library could not start", answer;
  char error[CURL_ERROR_SIZE] = "";
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its time-outs, which is unsafe with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps this pointer without copying, so bytes must stay unchanged until the transfer
  // ends. The size is given because the data may hold zero bytes.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, bytes.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kAnswerSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, TakeBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.Body);
  // Without this libcurl never calls StopWhenCancelled.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  CURLcode result = curl_easy_perform(curl);
  long status = 0;
  // An HTTP error such as 404 is still CURLE_OK here, and arrives as a Status with its body.
  if (result == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  answer.Status = int(status);
  if (result != CURLE_OK) {
    answer.Body.clear();
    answer.Failure = error[0] ? error : curl_easy_strerror(result);
  }
  return answer;
}
