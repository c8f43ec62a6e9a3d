// What the server's tests share: the server started as a process of its
// own on a free loopback port, a throw-away PostgreSQL cluster, and the
// fake verifier's replays.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fake_replay.h"

std::string MakeScratchFolder(const std::string& name);
void RemoveFolder(const std::string& folder);

struct ServerProcess {
  pid_t Pid = -1;
  int Port = 0;
  std::string Log;  // the server's standard error goes here
};
// Starts skyrattler-scores with these arguments on a free port; waits
// until it listens. Pid stays -1 if it did not start.
ServerProcess StartServer(const std::string& db, const std::vector<std::string>& args, const std::string& log);
void KillServer(ServerProcess& server, int signal);
std::unique_ptr<httplib::Client> ClientFor(const ServerProcess& server, int timeoutSeconds = 60);

// A PostgreSQL cluster in a temporary folder, reachable only through a unix
// socket in that folder; run as "nobody" when the tests run as root.
struct PostgresCluster {
  std::string Folder;
  std::string Url;  // empty when PostgreSQL is not installed
  std::string Error;
};
PostgresCluster StartPostgres();
bool StopPostgres(const PostgresCluster& cluster, bool removeFolder = true);
bool RestartPostgres(const PostgresCluster& cluster);

// A sealed fake replay with these figures (mode modern, difficulty 1 and
// passes 3600 unless given).
std::string Replay(int score, const std::string& name, const std::string& extra = "",
                   std::map<std::string, std::string> figures = {});
// The scores of a board through the API, or -1 entries when unreadable.
std::string ScoresJson(httplib::Client& client, const std::string& query = "mode=modern&difficulty=1");
