// The POST of a score submission over WinHTTP, the system's own HTTP
// client: only http and https, no redirects followed, a bounded answer.
#include "platform/windows_api.h"

#include <winhttp.h>

#include "platform/http_post.h"

namespace {

// The server may take its time verifying a game before it answers.
constexpr int kConnectMs = 10 * 1000;
constexpr int kAnswerMs = 60 * 1000;

// Closes its handle on every way out of PostBytes. Locals go in reverse order: request,
// connection, then session. A copy would close the same handle twice.
struct Handle {
  HINTERNET Value = nullptr;
  ~Handle() {
    if (Value) WinHttpCloseHandle(Value);
  }
};

HttpAnswerRec Failed(HttpAnswerRec& answer, const std::string& why) {
  answer.Status = 0;
  answer.Body.clear();
  answer.Failure = why;
  return answer;
}

// The error is read here, before the caller's Handles are destroyed and their closing calls can
// change it.
HttpAnswerRec FailedCall(HttpAnswerRec& answer) { return Failed(answer, ErrorText(GetLastError())); }

}  // namespace

// The calls wait on their own; a cancel is seen between the reads of the
// answer, and the time-outs bound each wait.
HttpAnswerRec PostBytes(const std::string& url, const std::string& bytes, const std::atomic<bool>& cancel) {
  HttpAnswerRec answer;
  std::wstring address = WideText(url);
  // WinHttpCrackUrl copies each part into its buffer and fails if one does not fit. An address
  // ending in "/submit?v=1" gives path "/submit" and extra "?v=1".
  wchar_t host[256] = L"", path[2048] = L"", extra[2048] = L"";
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = ARRAYSIZE(host);
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = ARRAYSIZE(path);
  parts.lpszExtraInfo = extra;
  parts.dwExtraInfoLength = ARRAYSIZE(extra);
  if (!WinHttpCrackUrl(address.c_str(), 0, 0, &parts) ||
      (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
    return Failed(answer, "not an http or https address");
  Handle session{WinHttpOpen(L"Skyrattler DX", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                             WINHTTP_NO_PROXY_BYPASS, 0)};
  if (!session.Value) return FailedCall(answer);
  // In order: name lookup, connecting, sending, receiving. Set on the session before the
  // connection and request are made, so they inherit the limits.
  WinHttpSetTimeouts(session.Value, kConnectMs, kConnectMs, kAnswerMs, kAnswerMs);
  Handle connection{WinHttpConnect(session.Value, host, parts.nPort, 0)};
  if (!connection.Value) return FailedCall(answer);
  std::wstring target = std::wstring(path) + extra;
  // The flag is what turns on TLS; the port number alone does not.
  Handle request{WinHttpOpenRequest(connection.Value, L"POST", target.c_str(), nullptr, WINHTTP_NO_REFERER,
                                    WINHTTP_DEFAULT_ACCEPT_TYPES,
                                    parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0)};
  if (!request.Value) return FailedCall(answer);
  // WinHTTP follows redirects by default, so this must be set before sending. A 302 then comes
  // back as the Status.
  DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
  WinHttpSetOption(request.Value, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects, sizeof noRedirects);
  DWORD size = static_cast<DWORD>(bytes.size());
  // DWORD(-1) tells WinHTTP to measure the zero-terminated header itself. The size appears twice,
  // as the data passed now and as the total, because the whole body goes in this call.
  if (!WinHttpSendRequest(request.Value, L"Content-Type: application/octet-stream", DWORD(-1),
                          const_cast<char*>(bytes.data()), size, size, 0) ||
      !WinHttpReceiveResponse(request.Value, nullptr))
    return FailedCall(answer);
  DWORD status = 0, statusSize = sizeof status;
  if (!WinHttpQueryHeaders(request.Value, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX))
    return FailedCall(answer);
  char buffer[8192];
  for (;;) {
    // Tested before the first read too, so a cancel raised during sending still discards the
    // answer.
    if (cancel.load()) return Failed(answer, "the transfer was cut off");
    DWORD got = 0;
    if (!WinHttpReadData(request.Value, buffer, sizeof buffer, &got)) return FailedCall(answer);
    if (got == 0) break;
    // Tested before appending, so Body never passes the limit: 60000 held and 8192 more make
    // 68192, over 65536.
    if (answer.Body.size() + got > kMostAnswerBytes) return Failed(answer, "the answer was too long");
    answer.Body.append(buffer, got);
  }
  // Set only once the body is complete, so a non-zero Status never comes with a partial answer.
  answer.Status = static_cast<int>(status);
  return answer;
}
