// The logo tune (placeholder while the mixer device is written).
#include "sound/music.h"

bool LoadMP3(const std::string&) { return false; }
bool PlayMP3() { return false; }
bool StopMP3() { return false; }
bool TerminateEngine() { return true; }
