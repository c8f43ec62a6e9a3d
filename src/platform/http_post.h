// One HTTP POST over the network, made by the desktop's HTTP library: only
// http and https, no redirects followed, a bounded answer.
#pragma once

#include <atomic>
#include <string>

struct HttpAnswerRec {
  int Status = 0;       // 0: no answer (see Failure)
  std::string Body;     // at most kMostAnswerBytes
  std::string Failure;  // why no answer came, in words
};

inline constexpr size_t kMostAnswerBytes = 64 * 1024;

// Waits for the answer, at most a minute; cancel cuts the transfer off.
HttpAnswerRec PostBytes(const std::string& url, const std::string& bytes, const std::atomic<bool>& cancel);
