// Fuzzes the mission pack reader: any bytes at all must give four sane
// fields and never read outside the buffer.
#include <cstddef>
#include <cstdint>

#include "world/missions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadPackRecords(data, size);
  if (PackName.size() > 126 || PackAuthor.size() > 126 || PackComments.size() > 126)
    __builtin_trap();
  return 0;
}
