// Any bytes at all as "hiscore.dat": the reader must take what it can and
// leave every table row a 12-character name, and writing back must give the
// fixed 6144-byte layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "screens/highscore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParseHighScoreBytes(data, size);
  for (int d = 1; d <= 3; d++)
    for (const HighScoreRow& row : HighScores[d])
      if (row.Name.size() != 12) std::abort();
  if (HighScoreFileBytes().size() != kHighScoreFileSize) std::abort();
  return 0;
}
