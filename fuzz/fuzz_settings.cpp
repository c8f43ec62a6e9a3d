// Any bytes at all as settings.cfg: reading, writing back and reading again
// must give the same settings (the text itself may lose a line's carriage
// return at each writing), and every note stays short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> notes;
  SettingsRec read = ParseSettings(text, notes);
  std::string written = FormatSettings(read, text);
  SettingsRec again = ParseSettings(written, notes);
  // A new file lists every setting and binding: the same text, the same settings.
  if (FormatSettings(read, "") != FormatSettings(again, "")) std::abort();
  for (const std::string& note : notes)
    if (note.size() > 200) std::abort();
  return 0;
}
