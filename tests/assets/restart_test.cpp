// Restarting an effect while it sounds, as held Space does with the bomb
// whistle and the explosion about every 200 ms, leaves no click: the mix of
// the game's own slots is rendered without a sound card (SDL's file driver
// writing nowhere, as fast as it can) and looked at sample by sample.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "assets_fixture.h"
#include "core/state.h"
#include "log/log.h"
#include "platform/system.h"
#include "sound/sound.h"
#include "test_support.h"

namespace {

// Buffers (1024 frames at 44.1 kHz, 23 ms) from one restart to the next:
// around the 200 ms of held Space, but uneven, so the cuts fall on every
// part of the wave instead of on the same sample each time.
constexpr int kRestartGaps[] = {9, 4, 12, 7, 10, 3, 13, 6, 11, 8, 5, 14, 9, 2, 7};

// The mixer thread runs this after every buffer it mixed: it keeps the left
// channel and restarts the slot after each gap, so the restarts fall on the
// same samples in every run.
struct MixRecording {
  int16_t Slot = 0;
  int Buffers = 0;
  int Wanted = 0;
  bool Restarts = false;
  int NextRestart = 0;
  size_t Gap = 0;
  std::vector<int> Left;
  SDL_sem* Done = nullptr;
};
MixRecording recording;

void SDLCALL RecordMix(void*, Uint8* stream, int len) {
  if (recording.Buffers >= recording.Wanted) return;
  const auto* samples = reinterpret_cast<const Sint16*>(stream);
  for (int i = 0; i + 1 < len / 2; i += 2) recording.Left.push_back(samples[i]);
  int buffer = recording.Buffers++;
  if (recording.Buffers == recording.Wanted) {
    SDL_SemPost(recording.Done);
  } else if (buffer == 0) {
    PlaySound(recording.Slot);
    recording.NextRestart = kRestartGaps[0];
  } else if (recording.Restarts && buffer == recording.NextRestart && recording.Gap + 1 < std::size(kRestartGaps)) {
    StopSound(recording.Slot);
    PlaySound(recording.Slot);
    recording.NextRestart += kRestartGaps[++recording.Gap];
  }
}

int LargestStep(const std::vector<int>& samples) {
  int largest = 0;
  for (size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
  return largest;
}

class RestartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    oldDriver = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    folder = MakeTempFolder("restarts");
    ConfigureSystem(folder, 1, true);
    AppFolder = folder;
    SetSilentAudio(false);
    AudioAvailable = SoundEnabled = VoiceEnabled = true;
  }
  void TearDown() override {
    ReleaseSound();
    setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
    AppFolder.clear();
  }

  // The left channel of `seconds` of mix with the wave in `slot`, started
  // at the second buffer and, with `restarts`, restarted after each gap.
  std::vector<int> Render(const std::string& wave, int16_t slot, double seconds, bool restarts) {
    WriteFile(folder + wave, SoundMembers().at(wave));
    InitDirectSound();
    EXPECT_TRUE(AudioDeviceOpen()) << "the file audio driver should open";
    LoadSoundSlot(slot, folder + wave);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    EXPECT_EQ(format, AUDIO_S16SYS);
    EXPECT_EQ(channels, 2);
    recording = MixRecording{slot, 0, static_cast<int>(seconds * rate / 1024) + 2, restarts, 0, 0, {}, SDL_CreateSemaphore(0)};
    Mix_SetPostMix(RecordMix, nullptr);
    EXPECT_EQ(SDL_SemWaitTimeout(recording.Done, 20000), 0) << "the mixer never got through";
    Mix_SetPostMix(nullptr, nullptr);
    SDL_DestroySemaphore(recording.Done);
    ReleaseSound();
    return recording.Left;
  }

  std::string folder, oldDriver;
};

TEST_F(RestartTest, RestartingTheWhistleAndTheBlastDoesNotClick) {
  struct Case {
    const char* Wave;
    int16_t Slot;
  } cases[] = {{"drop.wav", 5}, {"miss.wav", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Wave);
    std::vector<int> whole = Render(c.Wave, c.Slot, 3, false);
    int32_t startsBefore = SoundStartCount(c.Slot);
    std::vector<int> restarted = Render(c.Wave, c.Slot, 3, true);
    EXPECT_EQ(SoundStartCount(c.Slot) - startsBefore, static_cast<int32_t>(std::size(kRestartGaps)))
        << "the restarts did not happen";
    int own = LargestStep(whole), worst = LargestStep(restarted);
    EXPECT_GT(own, 0) << "the wave was not heard";
    EXPECT_LE(worst, own) << "a restart steps by " << worst << " where the sound itself steps at most by " << own;
  }
}

}  // namespace
