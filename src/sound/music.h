// The logo tune: one MP3 file, loaded, played, stopped.
#pragma once

#include <string>

inline std::string Mp3FileName;

bool LoadMP3(const std::string& fileName);
bool PlayMP3();
bool StopMP3();
bool TerminateEngine();

// The tune's side of the mixer device (sound/audio_device.cpp).
// Opens the tune for streaming; false when the mixer cannot play the file.
bool DeviceLoadMusic(const std::string& path);
bool DeviceMusicLoaded();
// Plays the loaded tune once from its start unless it is already playing.
void DevicePlayMusic();
void DeviceStopMusic();
bool DeviceMusicPlaying();
void DeviceFreeMusic();
