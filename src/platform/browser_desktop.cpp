// The desktop has no page: its window shows the picture, the renderer paces
// the presents, the sound device plays at once and the disk keeps files.
#include "platform/browser.h"

void WaitForNextPass() {}

bool SoundOutputRunning() { return true; }

void RestSoundWhenSilent(bool (*)()) {}

void WakeSound() {}

bool ListeningForPadsCosts() { return false; }

bool KeepForNextVisit(const std::string&, const std::string&) { return true; }

void ForgetForNextVisit(const std::string&) {}

void SetPageClosingHandler(void (*)()) {}

void KeepChangesEveryPass(void (*)()) {}
