// The mixer device under the sound slots and the logo tune: SDL's audio
// driver and SDL_mixer, two channels per slot and one music stream.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/browser.h"
#include "platform/file_limits.h"
#include "platform/system.h"
#include "sound/music.h"
#include "sound/sound.h"

namespace {

constexpr int kSlots = 17;  // slots 0 to 16, as the game numbers them
// A stopped sound is not cut, which would click, but faded out over a few
// milliseconds on the slot's second mixer channel while the slot's other
// channel is free to start again at once.
constexpr int kFadeMs = 6;

bool driverStarted = false;
bool deviceOpen = false;
int deviceRate = 0;
int deviceChannels = 0;
bool deviceSamplesAre16Bit = false;
Mix_Chunk* waves[kSlots] = {};
int playingSide[kSlots] = {};
// How far below full volume each slot plays, in percent (so 0 is full).
int slotQuieter[kSlots] = {};  // which of the slot's two channels is its own now
Mix_Music* tune = nullptr;
// The mixer reads the tune as it plays, so its bytes live as long as it does.
std::string tuneBytes;

// Frames of fade left on each mixer channel; read and written only by the
// mixer thread once the fade is registered.
struct FadeRec {
  int Left = 0;
  int Length = 0;
};
FadeRec fades[2 * kSlots];

bool ValidSlot(int16_t slot) { return slot >= 0 && slot < kSlots; }

int ChannelOf(int16_t slot, int side) { return slot + side * kSlots; }
int CurrentChannel(int16_t slot) { return ChannelOf(slot, playingSide[slot]); }

void ApplySlotVolume(int16_t slot) {
  int volume = (100 - slotQuieter[slot]) * MIX_MAX_VOLUME / 100;
  Mix_Volume(ChannelOf(slot, 0), volume);
  Mix_Volume(ChannelOf(slot, 1), volume);
}

// A raised-cosine ramp down to silence; once it is over the channel plays
// on in silence until the slot takes it back or its wave ends.
void SDLCALL FadeOut(int channel, void* stream, int len, void*) {
  FadeRec& fade = fades[channel];
  auto* samples = static_cast<Sint16*>(stream);
  int frames = len / static_cast<int>(sizeof(Sint16)) / deviceChannels;
  for (int f = 0; f < frames; ++f) {
    float gain = 0.0f;
    if (fade.Left > 0) {
      gain = 0.5f - 0.5f * SDL_cosf(3.14159265f * static_cast<float>(fade.Left) / static_cast<float>(fade.Length));
      --fade.Left;
    }
    for (int c = 0; c < deviceChannels; ++c) {
      Sint16& s = samples[f * deviceChannels + c];
      s = static_cast<Sint16>(static_cast<float>(s) * gain);
    }
  }
}

// Hands the slot's sounding wave to a fade and gives the slot its other
// channel; a tail still fading there from the restart before is long quiet.
void FadeAndSwitch(int16_t slot) {
  int channel = CurrentChannel(slot);
  int other = ChannelOf(slot, 1 - playingSide[slot]);
  Mix_HaltChannel(other);
  fades[channel].Length = std::max(1, deviceRate * kFadeMs / 1000);
  fades[channel].Left = fades[channel].Length;
  if (!deviceSamplesAre16Bit || Mix_RegisterEffect(channel, FadeOut, nullptr, nullptr) == 0) {
    Mix_HaltChannel(channel);
    return;
  }
  playingSide[slot] = 1 - playingSide[slot];
}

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
  Uint16 format = 0;
  Mix_QuerySpec(&deviceRate, &format, &deviceChannels);
  deviceSamplesAre16Bit = format == AUDIO_S16SYS && deviceChannels > 0;
  Mix_AllocateChannels(2 * kSlots);
  for (int& side : playingSide) side = 0;
  for (int16_t slot = 0; slot < kSlots; ++slot) ApplySlotVolume(slot);
  RestSoundWhenSilent([] { return Mix_Playing(-1) > 0 || Mix_PlayingMusic() != 0; });
  deviceOpen = true;
  return true;
}

void CloseAudioDevice() {
  if (deviceOpen) {
    RestSoundWhenSilent(nullptr);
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
  if (!ReadFileContents(path, bytes, kMostSoundBytes)) return false;
  SDL_RWops* stream = StreamOf(bytes);
  waves[slot] = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
  return waves[slot] != nullptr;
}

void DeviceFreeWave(int16_t slot) {
  if (!ValidSlot(slot) || waves[slot] == nullptr) return;
  Mix_HaltChannel(ChannelOf(slot, 0));
  Mix_HaltChannel(ChannelOf(slot, 1));
  Mix_FreeChunk(waves[slot]);
  waves[slot] = nullptr;
}

bool DeviceWaveLoaded(int16_t slot) { return ValidSlot(slot) && waves[slot] != nullptr; }

// A slot still sounding goes on from where it is; a finished or stopped one
// starts again from its beginning.
// In a browser the output starts only after the player's first gesture;
// sounds asked for before that stay silent rather than all sounding late.
void DevicePlaySlot(int16_t slot) {
  if (!deviceOpen || !SoundOutputRunning() || !DeviceWaveLoaded(slot) || Mix_Playing(CurrentChannel(slot))) return;
  WakeSound();
  Mix_PlayChannel(CurrentChannel(slot), waves[slot], 0);
}

void DeviceStopSlot(int16_t slot) {
  if (!deviceOpen || !ValidSlot(slot) || !Mix_Playing(CurrentChannel(slot))) return;
  FadeAndSwitch(slot);
}

bool DeviceSlotPlaying(int16_t slot) {
  return deviceOpen && ValidSlot(slot) && Mix_Playing(CurrentChannel(slot)) != 0;
}

bool DeviceLoadMusic(const std::string& path) {
  DeviceFreeMusic();
  if (!deviceOpen) return false;
  if (!ReadFileContents(path, tuneBytes, kMostSoundBytes)) return false;
  SDL_RWops* stream = StreamOf(tuneBytes);
  tune = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
  if (tune == nullptr) tuneBytes.clear();
  if (tune != nullptr) Mix_VolumeMusic(MIX_MAX_VOLUME);
  return tune != nullptr;
}

bool DeviceMusicLoaded() { return tune != nullptr; }

void DevicePlayMusic() {
  if (tune == nullptr || !SoundOutputRunning() || Mix_PlayingMusic()) return;
  WakeSound();
  Mix_PlayMusic(tune, 1);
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

void DeviceSetSlotVolume(int16_t slot, int32_t percent) {
  if (!ValidSlot(slot)) return;
  slotQuieter[slot] = 100 - std::clamp(percent, 0, 100);
  if (deviceOpen) ApplySlotVolume(slot);
}
