// The fifteen sound slots (placeholder while the mixer device is written).
#include "sound/sound.h"

void SetSilentAudio(bool) {}
void InitDirectSound() {}
void LoadSounds() {}
void LoadSoundSlot(int16_t, const std::string&) {}
void PlaySound(int16_t) {}
void StopSound(int16_t) {}
void ReleaseSound() {}
int32_t SoundStartCount(int16_t) { return 0; }
bool SoundIsPlaying(int16_t) { return false; }
