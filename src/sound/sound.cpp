// The fifteen sound slots: the effects (1 to 8, the sound option) and the
// spoken lines (9 to 15, the voice option), loaded once and played whole.
#include "sound/sound.h"

#include "core/state.h"
#include "log/log.h"
#include "platform/system.h"
#include "sound/music.h"

namespace {

constexpr int16_t kFirstSlot = SoundMissMan;
constexpr int16_t kLastSlot = SoundTitle;
constexpr int16_t kLastEffectSlot = SoundCrate;

// Slot 0 stays empty, so the slot number is the index.
constexpr const char* kSlotFiles[kLastSlot + 1] = {
    "",
    "missman.wav", "dropbomb.wav", "popman.wav", "tankshot.wav",
    "drop.wav", "miss.wav", "hit.wav", "crate.wav",
    "getready.wav", "ammoup.wav", "fuelup.wav", "maxammoup.wav",
    "maxfuelup.wav", "gameover.wav", "title.wav",
};

bool silentAudio = false;
int32_t startCounts[kLastSlot + 2] = {};

bool GameSlot(int16_t slot) { return slot >= kFirstSlot && slot <= kLastSlot; }

// The game carries on without sound, exactly as on a machine with no sound
// driver at all: the sound option goes off, the voice option keeps its value.
void RunSilent() {
  SoundEnabled = false;
  AudioAvailable = false;
  CloseAudioDevice();
}

std::string BaseName(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

void SetSilentAudio(bool silent) {
  silentAudio = silent;
  if (silent) AudioAvailable = false;
}

void InitDirectSound() {
  try {
    if (silentAudio) {
      RunSilent();
      return;
    }
    if (!AudioAvailable) return;
    std::string device;
    if (!StartAudioDriver(device)) {
      RunSilent();
      return;
    }
    WriteConsole("Initalizing DirectSound (" + device + ")", 1);
    if (!OpenAudioDevice()) {
      RunSilent();
      return;
    }
    if (AudioAvailable) WriteConsole("DirectMusic Initialized", 1);
  } catch (...) {
    ReportError("modDSound.InitDirectSound()");
  }
}

void LoadSounds() {
  if (!AudioAvailable) return;
  std::string folder = AppFolder;
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  for (int16_t slot = kFirstSlot; slot <= kLastSlot; ++slot) LoadSoundSlot(slot, folder + kSlotFiles[slot]);
}

// A wave file that is missing or damaged costs the game that one sound, not
// the whole run: the slot stays silent and the log says which file it was.
void LoadSoundSlot(int16_t slot, const std::string& fileName) {
  if (!AudioAvailable || !GameSlot(slot)) return;
  if (!DeviceLoadWave(slot, fileName)) WriteConsole("Unable to load sound: " + BaseName(fileName), 1);
}

// Counted before the device is asked, so a run without a sound card still
// shows which slots the game would have played.
void PlaySound(int16_t slot) {
  if (slot <= kLastEffectSlot && !SoundEnabled) return;
  if (slot > kLastEffectSlot && !VoiceEnabled) return;
  if (!GameSlot(slot)) return;
  ++startCounts[slot];
  if (!AudioAvailable) return;
  DevicePlaySlot(slot);
}

void SetSoundVolumes(int32_t effectsPercent, int32_t voicePercent) {
  for (int16_t slot = 1; slot <= kLastSlot; ++slot)
    DeviceSetSlotVolume(slot, slot <= kLastEffectSlot ? effectsPercent : voicePercent);
}

void StopSound(int16_t slot) {
  if (!AudioAvailable) return;
  DeviceStopSlot(slot);
}

void ReleaseSound() {
  TerminateEngine();
  CloseAudioDevice();
}

int32_t SoundStartCount(int16_t slot) { return GameSlot(slot) ? startCounts[slot] : 0; }

bool SoundIsPlaying(int16_t slot) { return AudioAvailable && DeviceSlotPlaying(slot); }
