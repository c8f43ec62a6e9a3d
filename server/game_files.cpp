// Only the plain files lying in the page's folder itself are served, each
// with its own type (every answer says nosniff, so a script or the game's
// code sent with a wrong type would not run), and the copy the web build
// compressed ahead of time (NAME.br, NAME.gz) goes to a browser that takes
// it: nothing is compressed per request.
#include "game_files.h"

#include <httplib.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

struct TypeRec {
  const char* Suffix;
  const char* Type;
};

const TypeRec kTypes[] = {
    {".html", "text/html; charset=utf-8"}, {".js", "text/javascript"},
    {".css", "text/css"},                  {".wasm", "application/wasm"},
    {".png", "image/png"},                 {".webmanifest", "application/manifest+json"},
    {".json", "application/json"},
};

// Best first; the browser's weights are not compared, only a refusal (q=0) is heeded.
const TypeRec kEncodings[] = {{".br", "br"}, {".gz", "gzip"}};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const char* TypeOf(const std::string& name) {
  for (const TypeRec& t : kTypes)
    if (EndsWith(name, t.Suffix)) return t.Type;
  return "application/octet-stream";
}

bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' && ch != '.') return false;
  return !EndsWith(name, ".br") && !EndsWith(name, ".gz");
}

bool IsFile(const std::string& path, time_t* changed = nullptr) {
  struct stat s{};
  if (stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return false;
  if (changed) *changed = s.st_mtime;
  return true;
}

bool Accepts(const std::string& offered, const std::string& encoding) {
  std::istringstream parts(offered);
  for (std::string part; std::getline(parts, part, ',');) {
    size_t semicolon = part.find(';');
    std::string token;
    for (char ch : part.substr(0, semicolon))
      if (ch != ' ' && ch != '\t') token += char(std::tolower(static_cast<unsigned char>(ch)));
    if (token != encoding) continue;
    size_t weight = part.find("q=", semicolon == std::string::npos ? part.size() : semicolon);
    return weight == std::string::npos || std::strtod(part.c_str() + weight + 2, nullptr) > 0;
  }
  return false;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return !in.bad();
}

// Given as a provider of known length, which the library sends as it is:
// a body set whole it would compress again by itself.
void SendAsItIs(httplib::Response& res, std::string bytes, const char* type) {
  auto held = std::make_shared<std::string>(std::move(bytes));
  res.set_content_provider(held->size(), type, [held](size_t offset, size_t length, httplib::DataSink& sink) {
    return sink.write(held->data() + offset, length);
  });
}

void NotFound(httplib::Response& res) {
  res.status = 404;
  res.set_content("Not found\n", "text/plain; charset=utf-8");
}

void SendGameFile(const std::string& folder, const httplib::Request& req, httplib::Response& res) {
  std::string name = req.matches[1].str();
  if (name.empty()) name = "index.html";
  std::string path = folder + "/" + name;
  time_t changed = 0;
  if (!IsPlainName(name) || !IsFile(path, &changed)) return NotFound(res);
  std::string offered = req.get_header_value("Accept-Encoding"), bytes;
  res.set_header("Vary", "Accept-Encoding");
  for (const TypeRec& e : kEncodings) {
    time_t copyChanged = 0;
    // A copy older than its file is left over from an earlier build.
    if (!Accepts(offered, e.Type) || !IsFile(path + e.Suffix, &copyChanged) || copyChanged < changed) continue;
    if (!ReadFile(path + e.Suffix, bytes)) break;
    res.set_header("Content-Encoding", e.Type);
    return SendAsItIs(res, std::move(bytes), TypeOf(name));
  }
  if (!ReadFile(path, bytes)) return NotFound(res);
  SendAsItIs(res, std::move(bytes), TypeOf(name));
}

}  // namespace

bool AddGameFiles(httplib::Server& server, const std::string& folder, std::string& why) {
  if (!IsFile(folder + "/index.html")) return why = folder + " holds no index.html", false;
  // The page's files are named relative to its folder, so its address ends in a slash.
  server.Get("/game", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/game/", 301); });
  server.Get(R"(/game/([^/]*))",
             [folder](const httplib::Request& req, httplib::Response& res) { SendGameFile(folder, req, res); });
  return true;
}
