// The mixer device under the sound slots and the logo tune: SDL's audio
// driver and SDL_mixer, one channel per slot and one music stream.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/system.h"
#include "sound/music.h"
#include "sound/sound.h"

namespace {

constexpr int kChannels = 17;  // slots 0 to 16, as the game numbers them

bool driverStarted = false;
bool deviceOpen = false;
Mix_Chunk* waves[kChannels] = {};
Mix_Music* tune = nullptr;
// The mixer reads the tune as it plays, so its bytes live as long as it does.
std::string tuneBytes;

bool ValidSlot(int16_t slot) { return slot >= 0 && slot < kChannels; }

// Sound files are read by the game's own file service, so a link or a FIFO
// in the folder is never followed or waited on; the mixer sees only bytes.
SDL_RWops* StreamOf(const std::string& bytes) {
  return bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

bool StartAudioDriver(std::string& deviceName) {
  if (!driverStarted && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  driverStarted = true;
  const char* name = SDL_GetNumAudioDevices(0) > 0 ? SDL_GetAudioDeviceName(0, 0) : nullptr;
  if (name == nullptr || *name == '\0') name = SDL_GetCurrentAudioDriver();
  deviceName = name ? name : "";
  return true;
}

bool OpenAudioDevice() {
  if (deviceOpen) return true;
  if (!driverStarted) return false;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    driverStarted = false;
    return false;
  }
  Mix_AllocateChannels(kChannels);
  deviceOpen = true;
  return true;
}

void CloseAudioDevice() {
  if (deviceOpen) {
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& wave : waves) {
      if (wave != nullptr) Mix_FreeChunk(wave);
      wave = nullptr;
    }
    DeviceFreeMusic();
    Mix_CloseAudio();
    Mix_Quit();
    deviceOpen = false;
  }
  if (driverStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  driverStarted = false;
}

bool AudioDeviceOpen() { return deviceOpen; }

bool DeviceLoadWave(int16_t slot, const std::string& path) {
  if (!deviceOpen || !ValidSlot(slot)) return false;
  DeviceFreeWave(slot);
  std::string bytes;
  if (!ReadFileContents(path, bytes)) return false;
  SDL_RWops* stream = StreamOf(bytes);
  waves[slot] = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
  return waves[slot] != nullptr;
}

void DeviceFreeWave(int16_t slot) {
  if (!ValidSlot(slot) || waves[slot] == nullptr) return;
  Mix_HaltChannel(slot);
  Mix_FreeChunk(waves[slot]);
  waves[slot] = nullptr;
}

bool DeviceWaveLoaded(int16_t slot) { return ValidSlot(slot) && waves[slot] != nullptr; }

// A slot still sounding goes on from where it is; a finished or stopped one
// starts again from its beginning.
void DevicePlaySlot(int16_t slot) {
  if (!deviceOpen || !DeviceWaveLoaded(slot) || Mix_Playing(slot)) return;
  Mix_PlayChannel(slot, waves[slot], 0);
}

void DeviceStopSlot(int16_t slot) {
  if (deviceOpen && ValidSlot(slot)) Mix_HaltChannel(slot);
}

bool DeviceSlotPlaying(int16_t slot) { return deviceOpen && ValidSlot(slot) && Mix_Playing(slot) != 0; }

bool DeviceLoadMusic(const std::string& path) {
  DeviceFreeMusic();
  if (!deviceOpen) return false;
  if (!ReadFileContents(path, tuneBytes)) return false;
  SDL_RWops* stream = StreamOf(tuneBytes);
  tune = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
  if (tune == nullptr) tuneBytes.clear();
  if (tune != nullptr) Mix_VolumeMusic(MIX_MAX_VOLUME);
  return tune != nullptr;
}

bool DeviceMusicLoaded() { return tune != nullptr; }

void DevicePlayMusic() {
  if (tune != nullptr && !Mix_PlayingMusic()) Mix_PlayMusic(tune, 1);
}

void DeviceStopMusic() {
  if (tune != nullptr) Mix_HaltMusic();
}

bool DeviceMusicPlaying() { return tune != nullptr && Mix_PlayingMusic() != 0; }

void DeviceFreeMusic() {
  if (tune == nullptr) return;
  Mix_HaltMusic();
  Mix_FreeMusic(tune);
  tune = nullptr;
  tuneBytes.clear();
}
