// Any bytes at all as a replay file: the reader either refuses them with a
// reason, or gives a replay that writes back to a file reading the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replays/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ReplayRec replay;
  std::string reason;
  if (!DecodeReplay(bytes, replay, reason)) {
    if (reason.empty()) std::abort();
    return 0;
  }
  size_t readings = 0, changes = 0;
  for (const ReplayPassRec& pass : replay.Passes) {
    readings += pass.Readings;
    changes += pass.Changes;
  }
  if (readings != replay.Clock.size() || changes != replay.KeyChanges.size()) std::abort();
  ReplayRec again;
  if (!DecodeReplay(EncodeReplay(replay), again, reason) || EncodeReplay(again) != EncodeReplay(replay)) std::abort();
  return 0;
}
