// The logo tune under the start-up screen: one MP3 file, loaded, played
// once, stopped and rewound, each step noted in the console and the log.
#include "sound/music.h"

#include "log/log.h"
#include "platform/system.h"
#include "sound/sound.h"

namespace {

// The player's own word for a file it cannot build a playing chain for.
constexpr int32_t kErrUnsupportedStream = static_cast<int32_t>(0x80040265);

// There is no player to run or stop until a tune has been loaded.
void RequirePlayer() {
  if (!DeviceMusicLoaded()) throw GameError(kErrObjectNotSet, "Object variable or With block variable not set");
}

}  // namespace

bool LoadMP3(const std::string& fileName) {
  try {
    if (!AudioAvailable) return false;
    Mp3FileName = fileName;
    if (!FileExists(fileName)) return false;
    TerminateEngine();
    if (!DeviceLoadMusic(fileName)) throw GameError(kErrUnsupportedStream, "Cannot play back the file. The format is not supported.");
    WriteConsole("MP3 File (" + fileName + ") Loaded", 1);
    return true;
  } catch (...) {
    ReportError("modDSound.LoadMP3(" + fileName + ")");
  }
}

bool PlayMP3() {
  try {
    if (!AudioAvailable) return false;
    RequirePlayer();
    DevicePlayMusic();
    WriteConsole("MP3 File " + Mp3FileName + " Playing", 1);
    return true;
  } catch (...) {
    ReportError("modDSound.PlayMP3()");
  }
}

bool StopMP3() {
  try {
    if (!AudioAvailable) return false;
    RequirePlayer();
    DeviceStopMusic();
    WriteConsole("MP3 File " + Mp3FileName + " Stopped", 1);
    return true;
  } catch (...) {
    ReportError("modDSound.StopMP3()");
  }
}

bool TerminateEngine() {
  try {
    DeviceFreeMusic();
    return true;
  } catch (...) {
    ReportError("modDSound.TerminateEngine");
  }
}
