// A stand-in for the game's verifier, for the server's tests: it reads a
// small text "replay" of key=value lines and prints the verdict as the game
// does. "sum" seals the figures, so editing one is caught like a replayed
// score that differs; spin, sleep, hog, flood and crash misbehave on purpose.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/sha256.h"
#include "fake_replay.h"

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

// The game a fake replay holds: its "game" line when it has one (so that
// two files can hold one game), else the whole file.
std::string GameOf(const std::string& bytes, std::map<std::string, std::string>& f) {
  return Sha256Hex(f.count("game") ? "fake game " + f["game"] : bytes);
}

int Verdict(bool valid, const std::string& reason, std::map<std::string, std::string>& f,
            const std::string& bytes = "") {
  std::printf("{\"valid\":%s,\"reason\":%s,\"game\":\"%s\",\"mode\":%s,\"difficulty\":%s,\"pack\":%s,\"score\":%s,"
              "\"name\":%s,\"passes\":%s}\n",
              valid ? "true" : "false", Quoted(reason).c_str(), GameOf(bytes, f).c_str(), Quoted(f["mode"]).c_str(),
              f["difficulty"].empty() ? "0" : f["difficulty"].c_str(), Quoted(f["pack"]).c_str(),
              f["score"].empty() ? "0" : f["score"].c_str(), Quoted(f["name"]).c_str(),
              f["passes"].empty() ? "0" : f["passes"].c_str());
  return valid ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> f;
  if (argc != 3 || std::string(argv[1]) != "--verify") return 2;
  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (!ParseFakeReplay(bytes.str(), f)) return Verdict(false, "damaged or truncated file", f);
  if (f.count("sleep")) sleep(unsigned(std::atoi(f["sleep"].c_str())));
  if (f.count("spin"))
    for (volatile unsigned long i = 0;; ++i) {}
  if (f.count("hog")) {
    std::vector<char*> blocks;
    for (int i = 0; i < 100000; ++i) {
      char* block = static_cast<char*>(std::malloc(1 << 20));
      if (!block) return 3;
      for (int j = 0; j < (1 << 20); j += 4096) block[j] = 1;
      blocks.push_back(block);
    }
  }
  if (f.count("flood"))
    for (int i = 0; i < 1000000; ++i) std::fputs("{\"valid\":true,\"reason\":\"\"}", stdout);
  if (f.count("crash")) std::abort();
  if (f.count("print")) return std::fputs(f["print"].c_str(), stdout), 0;
  if (f["sum"] != FakeReplaySum(f)) return Verdict(false, "the figures in the file differ from the replayed ones", f);
  if (f.count("cheat")) return Verdict(false, "cheats used", f);
  if (f.count("rules")) return Verdict(false, "another rules identity", f);
  return Verdict(true, "", f, bytes.str());
}
