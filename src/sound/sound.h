// The fifteen sound slots: loaded once, played whole, gated by the options.
#pragma once

#include <cstdint>
#include <string>

// The slots by the file each one is loaded from: 1 to 8 are the effects
// (the sound option), 9 to 15 the spoken lines and the title tune (the voice
// option).
enum SoundSlot : int16_t {
  SoundMissMan = 1,
  SoundDropBomb = 2,
  SoundPopMan = 3,
  SoundTankShot = 4,
  SoundDrop = 5,
  SoundMiss = 6,
  SoundHit = 7,
  SoundCrate = 8,
  SoundGetReady = 9,
  SoundAmmoUp = 10,
  SoundFuelUp = 11,
  SoundMaxAmmoUp = 12,
  SoundMaxFuelUp = 13,
  SoundGameOver = 14,
  SoundTitle = 15,
};

inline bool AudioAvailable = true;

// Harness: no audio device is opened at all (AudioAvailable becomes False).
void SetSilentAudio(bool silent);

void InitDirectSound();
void LoadSounds();
void LoadSoundSlot(int16_t slot, const std::string& fileName);
void PlaySound(int16_t slot);
void StopSound(int16_t slot);
// The player's volumes, 0 to 100 percent: effects for slots 1 to 8, voice
// for 9 to 15 (the same split as the two options). Kept for a device opened
// later.
void SetSoundVolumes(int32_t effectsPercent, int32_t voicePercent);
void ReleaseSound();

// Test aid: the number of times each slot was started by PlaySound
// (counted after the option checks and before the device is asked, so runs
// without a sound card count too), and whether it is playing.
int32_t SoundStartCount(int16_t slot);
bool SoundIsPlaying(int16_t slot);

// The mixer device behind the slots (sound/audio_device.cpp), the only code
// that talks to the audio library. Every slot has its own two mixer
// channels, so it keeps its own position and several sound at once; a
// sound stopped while it plays fades out over a few milliseconds on one of
// them (a cut would click) while the slot starts again on the other.
// Starts the audio driver; false when the system has none that works.
bool StartAudioDriver(std::string& deviceName);
// Opens the output device of the started driver; false when it cannot.
bool OpenAudioDevice();
void CloseAudioDevice();
bool AudioDeviceOpen();
// Decodes a wave file into the slot's memory; false when it cannot be read.
bool DeviceLoadWave(int16_t slot, const std::string& path);
void DeviceFreeWave(int16_t slot);
bool DeviceWaveLoaded(int16_t slot);
void DevicePlaySlot(int16_t slot);
void DeviceSetSlotVolume(int16_t slot, int32_t percent);
void DeviceStopSlot(int16_t slot);
bool DeviceSlotPlaying(int16_t slot);
