// Any bytes at all as a --keys script: the parser either refuses the file
// with the number of a line it holds, or gives events that are all on a pass
// from 1 on, with a key code from 1 to 255, in pass order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<KeyEvent> keys;
  std::string error;
  if (!ParseKeyScript(text, keys, error)) {
    if (error.rfind("bad key script line ", 0) != 0) std::abort();
    return 0;
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].Pass < 1 || keys[i].Code == 0) std::abort();
    if (i > 0 && keys[i - 1].Pass > keys[i].Pass) std::abort();
  }
  // Every line with a word on it became an event.
  size_t lines = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t\r\v\f") != std::string::npos) ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (lines != keys.size()) std::abort();
  return 0;
}
