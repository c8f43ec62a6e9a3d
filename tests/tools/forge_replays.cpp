// Writes the forged replays of tests/replays/forgeries.h into a folder, with
// forgeries.json listing each one's name, what it is and the reason its
// verdict must give, for the verifiers the suite cannot call in-process
// (the page's).
//
//   forge_replays FOLDER
#include <cstdio>
#include <string>

#include "core/json.h"
#include "forgeries.h"
#include "test_support.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: forge_replays FOLDER\n");
    return 2;
  }
  std::string folder = std::string(argv[1]) + "/";
  JsonWriter list;
  list.BeginArray("");
  for (const ForgeryRec& forgery : Forgeries()) {
    WriteFile(folder + forgery.Name + ".skyreplay", forgery.Bytes);
    list.BeginObject();
    list.Text("name", forgery.Name + ".skyreplay");
    list.Text("what", forgery.What);
    list.Text("reason", forgery.Reason);
    list.EndObject();
  }
  list.EndArray();
  WriteFile(folder + "forgeries.json", list.Out + "\n");
  return 0;
}
