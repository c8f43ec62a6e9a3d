// Shared set-up for the sound tests: a game folder with generated wave and
// MP3 files, and the mixer on SDL's dummy driver (no sound card needed).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/state.h"
#include "log/log.h"
#include "platform/system.h"
#include "sound/sound.h"
#include "test_support.h"

// A silent 8-bit mono wave lasting the given seconds: long enough that a
// started slot is still sounding when the test looks.
inline std::string SilentWave(int seconds) {
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xFF);
    return s;
  };
  uint32_t samples = 11025u * uint32_t(seconds);
  return "RIFF" + le(36 + samples, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(11025, 4) +
         le(11025, 4) + le(1, 2) + le(8, 2) + "data" + le(samples, 4) + std::string(samples, char(128));
}

// Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz): a tune that any MP3
// decoder accepts, about 26 ms per frame.
inline std::string SilentMp3(int frames) {
  std::string frame = std::string("\xFF\xFB\x90\x00", 4) + std::string(413, '\0');
  std::string out;
  for (int i = 0; i < frames; ++i) out += frame;
  return out;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    _putenv_s("SDL_AUDIODRIVER", "dummy");
#else
    setenv("SDL_AUDIODRIVER", "dummy", 1);
#endif
    folder = MakeTempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ConfigureSystem(folder, 1, true);
    AppFolder = folder;
    SetSilentAudio(false);
    AudioAvailable = true;
    SoundEnabled = true;
    VoiceEnabled = true;
  }
  void TearDown() override {
    ReleaseSound();
    AudioAvailable = true;
    SoundEnabled = true;
    VoiceEnabled = true;
    AppFolder.clear();
  }
  std::string Log() { return ReadFile(folder + "debug.txt"); }

  std::string folder;
};
