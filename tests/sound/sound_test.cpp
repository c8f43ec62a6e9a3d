// The sound slots: which option gates which slot, what a run without a
// sound device does, and slots playing side by side on the mixer.
#include <gtest/gtest.h>

#include "sound_fixture.h"

namespace {

// Listed in slot order from slot 1, so hit.wav, the seventh, is slot 7. Slots 1 to 8 are the
// effects and 9 to 15 the voices.
const char* kWaves[] = {"missman.wav", "dropbomb.wav", "popman.wav", "tankshot.wav", "drop.wav",
                        "miss.wav", "hit.wav", "crate.wav", "getready.wav", "ammoup.wav",
                        "fuelup.wav", "maxammoup.wav", "maxfuelup.wav", "gameover.wav", "title.wav"};

// With no audio available nothing can sound, yet the start count still rises for each start the
// options let through. That makes the gating testable without a device.
TEST_F(SoundTest, OptionsGateEffectsAndVoices) {
  AudioAvailable = false;
  struct Case {
    bool sound, voice;
    bool effectsCount, voicesCount;
  } cases[] = {{true, true, true, true}, {false, true, false, true}, {true, false, true, false},
               {false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << c.sound << " voice " << c.voice);
    SoundEnabled = c.sound;
    VoiceEnabled = c.voice;
    // The range runs past both ends on purpose: -1, 0, 16 and 17 are not slots and must neither
    // count nor report as playing.
    for (int16_t slot = -1; slot <= 17; ++slot) {
      int32_t before = SoundStartCount(slot);
      PlaySound(slot);
      StopSound(slot);
      // With sound off and voices on, for example, slot 8 must stay at its count while slot 9 goes
      // up by one.
      bool counts = slot >= 1 && slot <= 15 && (slot <= 8 ? c.effectsCount : c.voicesCount);
      EXPECT_EQ(SoundStartCount(slot) - before, counts ? 1 : 0) << "slot " << slot;
      EXPECT_FALSE(SoundIsPlaying(slot));
    }
  }
}

TEST_F(SoundTest, SilentRunOpensNothingAndTurnsTheSoundOptionOff) {
  SetSilentAudio(true);
  AudioAvailable = true;
  InitDirectSound();
  EXPECT_FALSE(AudioAvailable);
  EXPECT_FALSE(SoundEnabled);
  EXPECT_TRUE(VoiceEnabled);
  EXPECT_FALSE(AudioDeviceOpen());
  LoadSounds();
  // Slot 15 is a voice, and the voice option is still on, so its start is counted although nothing
  // plays. An effect slot would be held back by the sound option that the silent run has just
  // turned off.
  int32_t before = SoundStartCount(15);
  PlaySound(15);
  EXPECT_EQ(SoundStartCount(15), before + 1);
  EXPECT_FALSE(SoundIsPlaying(15));
  EXPECT_EQ(Log(), "");
  SetSilentAudio(false);
}

TEST_F(SoundTest, DeviceStartUpLogLines) {
  InitDirectSound();
  ASSERT_TRUE(AudioAvailable) << "the dummy audio driver should open";
  std::string log = Log();
  EXPECT_EQ(log.rfind("Initalizing DirectSound (", 0), 0u) << log;
  size_t close = log.find(")\r\nDirectMusic Initialized\r\n");
  ASSERT_NE(close, std::string::npos) << log;
  // The closing text is 28 characters long, so nothing may follow it in the log.
  EXPECT_EQ(close + 28, log.size());
  // The opening text is 25 characters long. A bracket closing at exactly 25 would mean an empty
  // device name.
  EXPECT_GT(close, 25u) << "device name missing";
}

TEST_F(SoundTest, SlotsPlaySideBySideAndKeepTheirOwnState) {
  for (const char* wave : kWaves) WriteFile(folder + wave, SilentWave(3));
  InitDirectSound();
  ASSERT_TRUE(AudioAvailable);
  LoadSounds();
  PlaySound(1);
  PlaySound(9);
  EXPECT_TRUE(SoundIsPlaying(1));
  EXPECT_TRUE(SoundIsPlaying(9));
  for (int16_t slot : {2, 8, 10, 15}) EXPECT_FALSE(SoundIsPlaying(slot)) << slot;
  StopSound(1);
  EXPECT_FALSE(SoundIsPlaying(1));
  EXPECT_TRUE(SoundIsPlaying(9));
  // Starting a slot that is already sounding must leave it playing, and so must a start after a
  // stop.
  PlaySound(9);
  EXPECT_TRUE(SoundIsPlaying(9));
  StopSound(9);
  PlaySound(9);
  EXPECT_TRUE(SoundIsPlaying(9));

  // Slot 3 is started while effects are still on; turning them off then blocks the new start of
  // slot 4 but not the stop of slot 3.
  PlaySound(3);
  SoundEnabled = false;
  PlaySound(4);
  EXPECT_FALSE(SoundIsPlaying(4));
  StopSound(3);
  EXPECT_FALSE(SoundIsPlaying(3)) << "stopping ignores the options";
  EXPECT_EQ(Log().find("Unable to load sound"), std::string::npos);
}

TEST_F(SoundTest, MissingOrDamagedWaveLeavesOnlyThatSlotSilent) {
  for (const char* wave : kWaves) WriteFile(folder + wave, SilentWave(3));
  // Both kinds of bad file are covered: slot 7 has no file at all and slot 8 has one that is not a
  // wave.
  std::remove((folder + "hit.wav").c_str());
  WriteFile(folder + "crate.wav", "RIFF garbage");
  InitDirectSound();
  ASSERT_TRUE(AudioAvailable);
  LoadSounds();
  std::string log = Log();
  EXPECT_NE(log.find("Unable to load sound: hit.wav\r\nUnable to load sound: crate.wav\r\n"), std::string::npos)
      << log;
  PlaySound(7);
  PlaySound(8);
  // Slot 6 comes just before the two bad ones and must still work.
  PlaySound(6);
  EXPECT_FALSE(SoundIsPlaying(7));
  EXPECT_FALSE(SoundIsPlaying(8));
  EXPECT_TRUE(SoundIsPlaying(6));
}

}  // namespace
