// The server's HTTP face: submitting, the boards as JSON and HTML, and the
// replay files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace httplib {
class Server;
}

struct RouteSettings {
  size_t MostReplayBytes = 512 * 1024;
  int BodySeconds = 10;     // a body that takes longer to arrive is cut off
  int AnswerSeconds = 30;   // a submission still waiting after this is answered "queued"
  int64_t MostQueued = 1000;  // more waiting than this: new submissions are turned away
};

void AddRoutes(httplib::Server& server, const RouteSettings& settings);
