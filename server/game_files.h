// The browser game served beside the boards (--web DIR) under /game/, so
// that the page and the API share an origin and the page can send its
// finished games to this server.
#pragma once

#include <string>

namespace httplib {
class Server;
}

// False, with why, when folder holds no page.
bool AddGameFiles(httplib::Server& server, const std::string& folder, std::string& why);
