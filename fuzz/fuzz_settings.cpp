// Any bytes at all as settings.cfg: reading, writing back and reading again
// must give the same settings (the text itself may lose a line's carriage
// return at each writing), and every note stays short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/settings.h"

namespace {

bool Same(const SettingsRec& a, const SettingsRec& b) {
  if (a.Bindings.size() != b.Bindings.size()) return false;
  for (size_t i = 0; i < a.Bindings.size(); ++i)
    if (a.Bindings[i].Physical != b.Bindings[i].Physical || a.Bindings[i].Code != b.Bindings[i].Code) return false;
  return a.SoundEnabled == b.SoundEnabled && a.VoiceEnabled == b.VoiceEnabled && a.Difficulty == b.Difficulty &&
         a.Fullscreen == b.Fullscreen && a.WindowWidth == b.WindowWidth && a.WindowHeight == b.WindowHeight &&
         a.IntegerScale == b.IntegerScale && a.PauseOnFocusLoss == b.PauseOnFocusLoss &&
         a.ClassicRed == b.ClassicRed && a.ClassicGreen == b.ClassicGreen && a.ClassicBlue == b.ClassicBlue &&
         a.SteadyMessages == b.SteadyMessages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> notes;
  SettingsRec read = ParseSettings(text, notes);
  std::string written = FormatSettings(read, text);
  SettingsRec again = ParseSettings(written, notes);
  if (!Same(read, again)) std::abort();
  for (const std::string& note : notes)
    if (note.size() > 200) std::abort();
  return 0;
}
