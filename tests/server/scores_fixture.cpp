// Processes are started with fork and exec so that a test can kill one
// exactly as an operator or the kernel would.
#include "scores_fixture.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

// Gives the tests their scratch folders, a score server in its own process, a temporary PostgreSQL
// cluster and ready-made replays. StartServer learns the port from the first line the server
// prints, ClientFor connects to it, and KillServer ends and reaps the process. StartPostgres has
// to come before a restart or stop, which find the cluster again through its Folder. What a caller
// starts or creates it must also stop and remove.
std::string MakeScratchFolder(const std::string& name) {
  std::string pattern = (fs::temp_directory_path() / ("skyr-" + name + "-XXXXXX")).string();
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  return mkdtemp(path.data()) ? std::string(path.data()) : std::string();
}

void RemoveFolder(const std::string& folder) {
  // With an error code the removal does not throw on file system errors, so a failed cleanup does
  // not fail a test.
  std::error_code ec;
  fs::remove_all(folder, ec);
}

ServerProcess StartServer(const std::string& db, const std::vector<std::string>& args, const std::string& log) {
  ServerProcess server;
  server.Log = log;
  int fds[2];
  if (pipe(fds) != 0) return server;
  // Port 0 lets the kernel pick a free port. The caller's arguments come last.
  std::vector<std::string> all = {SCORES_SERVER_EXE, "--listen", "127.0.0.1:0", "--db", db};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    // Appending keeps the earlier output when a test starts a second server with the same log.
    int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(err, 2);
    close(fds[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent must give up its copy of the write end; otherwise the read below would never see
  // the end of the pipe if the child died without printing a line.
  close(fds[1]);
  std::string line;
  char ch;
  while (read(fds[0], &ch, 1) == 1 && ch != '\n') line += ch;
  close(fds[0]);
  size_t at = line.find("127.0.0.1:");
  if (at == std::string::npos) {
    waitpid(pid, nullptr, 0);
    return server;
  }
  server.Pid = pid;
  server.Port = std::atoi(line.c_str() + at + 10);
  return server;
}

void KillServer(ServerProcess& server, int sig) {
  if (server.Pid <= 0) return;
  kill(server.Pid, sig);
  // Waiting reaps the child and makes sure it is gone before a test reuses its port or database.
  waitpid(server.Pid, nullptr, 0);
  // Makes a second call do nothing, so a process number that the system has since reused is not
  // signalled.
  server.Pid = -1;
}

std::unique_ptr<httplib::Client> ClientFor(const ServerProcess& server, int timeoutSeconds) {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", server.Port);
  client->set_read_timeout(timeoutSeconds, 0);
  client->set_connection_timeout(5, 0);
  return client;
}

namespace {

std::string PostgresProgram(const std::string& name) {
  std::vector<fs::path> versions;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) versions.push_back(entry.path());
  // The order is that of text and is walked backwards, so 16 is tried before 15. A missing folder
  // leaves the list empty and the result an empty string.
  std::sort(versions.begin(), versions.end());
  for (auto it = versions.rbegin(); it != versions.rend(); ++it)
    if (fs::exists(*it / "bin" / name)) return (*it / "bin" / name).string();
  return "";
}

// Runs a PostgreSQL program, as "nobody" when we are root (it refuses root).
int RunAsOwner(std::vector<std::string> args) {
  pid_t pid = fork();
  if (pid == 0) {
    if (getuid() == 0) {
      // The group has to change first: once the user is no longer root, setgid would be refused.
      passwd* nobody = getpwnam("nobody");
      if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(126);
    }
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string DataFolder(const PostgresCluster& c) { return c.Folder + "/data"; }

bool StartCluster(const PostgresCluster& c) {
  // Derived from the test's process number, 43210 giving 8210, so a restart computes the same
  // port. StartPostgres repeats the formula for the address, and the two must stay equal. With no
  // listen addresses the port only names the socket in the folder.
  std::string port = std::to_string(5000 + getpid() % 20000);
  return RunAsOwner({PostgresProgram("pg_ctl"), "-D", DataFolder(c), "-l", c.Folder + "/server.log", "-w", "-t", "30",
                     "-o", "-k " + c.Folder + " -c listen_addresses= -p " + port + " -F", "start"}) == 0;
}

}  // namespace

PostgresCluster StartPostgres() {
  PostgresCluster c;
  if (PostgresProgram("initdb").empty()) return c.Error = "PostgreSQL is not installed", c;
  c.Folder = MakeScratchFolder("pg");
  if (getuid() == 0) {
    passwd* nobody = getpwnam("nobody");
    // mkdtemp gives access to the owner alone, so without the change of owner the programs run as
    // nobody could not enter the folder.
    if (!nobody || chown(c.Folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return c.Error = "cannot hand the folder to nobody", c;
  }
  if (RunAsOwner({PostgresProgram("initdb"), "-D", DataFolder(c), "-A", "trust", "-U", "scores", "-E", "UTF8",
                  "--no-sync", "--no-instructions"}) != 0)
    return c.Error = "initdb failed", c;
  if (!StartCluster(c)) return c.Error = "the cluster did not start: see " + c.Folder + "/server.log", c;
  c.Url = "postgresql://scores@/postgres?host=" + c.Folder + "&port=" + std::to_string(5000 + getpid() % 20000);
  return c;
}

bool StopPostgres(const PostgresCluster& c, bool removeFolder) {
  // No folder means that no cluster was set up, so callers can stop one unconditionally.
  if (c.Folder.empty()) return true;
  // The fast mode disconnects remaining clients instead of waiting for them to leave.
  bool ok = RunAsOwner({PostgresProgram("pg_ctl"), "-D", DataFolder(c), "-m", "fast", "-w", "stop"}) == 0;
  if (removeFolder) RemoveFolder(c.Folder);
  return ok;
}

bool RestartPostgres(const PostgresCluster& c) { return StartCluster(c); }

std::string Replay(int score, const std::string& name, const std::string& extra, std::map<std::string, std::string> f) {
  // Given figures win over these defaults, but score and name are always overwritten from the
  // parameters.
  if (!f.count("mode")) f["mode"] = "modern";
  if (!f.count("difficulty")) f["difficulty"] = "1";
  if (!f.count("passes")) f["passes"] = "3600";
  f["score"] = std::to_string(score);
  f["name"] = name;
  return FakeReplay(f, extra);
}

std::string ScoresJson(httplib::Client& client, const std::string& query) {
  auto res = client.Get(("/api/scores?" + query).c_str());
  // A failed request or a status other than 200 gives an empty string, not an error.
  return res && res->status == 200 ? res->body : std::string();
}
