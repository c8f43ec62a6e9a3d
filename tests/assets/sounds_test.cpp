// The sounds are 16-bit PCM the mixer plays, evenly loud, unclipped and
// without clicks; the logo tune lasts about the four seconds of the logo.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "assets_fixture.h"

namespace {
// Pairs every member whose name ends in .wav with its decoded sound. The length is tested first
// because size() is unsigned: for a three-letter name size() - 4 would wrap round and substr would
// throw.
std::vector<std::pair<std::string, Sound>> Waves() {
  std::vector<std::pair<std::string, Sound>> waves;
  for (const auto& [name, bytes] : SoundMembers())
    if (name.size() > 4 && name.substr(name.size() - 4) == ".wav") waves.push_back({name, DecodeWav(bytes)});
  return waves;
}

double Seconds(const Sound& s) { return s.Rate ? static_cast<double>(s.Samples.size()) / s.Rate : 0; }

// Slides a window of 0.3 s over the sound, about 6615 samples at 22050 Hz, and keeps the largest
// sum of squares. Each step adds the new sample and takes off the one leaving the window, so the
// cost does not grow with the window. A sound shorter than 0.3 s is measured whole.
double LoudestRmsDb(const Sound& s) {
  size_t win = std::min(s.Samples.size(), static_cast<size_t>(0.3 * s.Rate));
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.Samples.size(); ++i) {
    double v = s.Samples[i] / 32768.0;
    sum += v * v;
    if (i >= win) sum -= std::pow(s.Samples[i - win] / 32768.0, 2);
    if (i + 1 >= win) best = std::max(best, sum);
  }
  // The value is already a mean square, hence 10 and not 20 before the logarithm: a steady level
  // of 0.1 gives 0.01, so -20 dB. The floor of 1e-12 turns silence into -120 dB instead of minus
  // infinity.
  return 10 * std::log10(std::max(best / std::max<size_t>(win, 1), 1e-12));
}

// The game's mixer set-up on the silent dummy driver: no sound card needed.
bool OpenMixer() {
  // Must come before SDL_Init, which picks the driver. The final 0 keeps a driver already set in
  // the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  bool open = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) == 0;
  Mix_AllocateChannels(16);
  return open;
}

void CloseMixer() {
  Mix_CloseAudio();
  SDL_Quit();
}
}  // namespace

TEST(Sounds, WavesAre16BitMonoPcmOfAProperLength) {
  auto waves = Waves();
  ASSERT_EQ(waves.size(), 15u);
  for (const auto& [name, s] : waves) {
    SCOPED_TRACE(name);
    EXPECT_EQ(s.Format, 1);
    EXPECT_EQ(s.Bits, 16);
    EXPECT_EQ(s.Channels, 1);
    EXPECT_TRUE(s.Rate == 22050 || s.Rate == 44100) << s.Rate;
    EXPECT_GT(Seconds(s), 0.15);
    EXPECT_LT(Seconds(s), name == "title.wav" ? 20.0 : 2.5);
  }
}

TEST(Sounds, LevelsAreBalancedWithoutClippingOrClicks) {
  std::vector<double> loudness;
  for (const auto& [name, s] : Waves()) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(s.Samples.empty());
    int peak = 0;
    // Widened to int, a sample of -32768 has the absolute value 32768, which int16_t cannot hold.
    for (int16_t v : s.Samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LT(peak, 32000) << "clips";
    EXPECT_LT(std::abs(s.Samples.front()), 200) << "starts with a click";
    EXPECT_LT(std::abs(s.Samples.back()), 200) << "ends with a click";
    double db = LoudestRmsDb(s);
    EXPECT_GT(db, -26.0) << "too quiet";
    EXPECT_LT(db, -9.0) << "too loud";
    loudness.push_back(db);
  }
  ASSERT_FALSE(loudness.empty());
  auto [lo, hi] = std::minmax_element(loudness.begin(), loudness.end());
  // The two limits above leave a span of 17 dB; this one keeps the quietest and the loudest sound
  // within 9 dB of each other.
  EXPECT_LT(*hi - *lo, 9.0) << "one sound drowns another";
}

TEST(Sounds, EveryWavePlaysThroughTheMixer) {
  ASSERT_TRUE(OpenMixer()) << Mix_GetError();
  for (const auto& [name, bytes] : SoundMembers()) {
    if (name.substr(name.size() - 4) != ".wav") continue;
    SCOPED_TRACE(name);
    // The stream reads the bytes in place, so they must stay alive during the load; the closing 1
    // makes the mixer close the stream itself.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    // Converted to the device's 22050 Hz stereo 16-bit: 4 bytes a frame.
    double seconds = chunk->alen / 4.0 / 22050;
    EXPECT_NEAR(seconds, Seconds(DecodeWav(bytes)), 0.05);
    int channel = Mix_PlayChannel(-1, chunk, 0);
    EXPECT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    // The channel is stopped before the chunk it plays is freed.
    Mix_HaltChannel(channel);
    Mix_FreeChunk(chunk);
  }
  // One short effect to its end: the channel frees itself when it is done.
  const std::string& pop = SoundMembers().at("popman.wav");
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(pop.data(), static_cast<int>(pop.size())), 1);
  ASSERT_NE(chunk, nullptr);
  int channel = Mix_PlayChannel(-1, chunk, 0);
  // Polls every 20 ms for at most 3 s, longer than the 2.5 s allowed to an effect, so a channel
  // that never ends fails the test instead of hanging it.
  for (int waited = 0; Mix_Playing(channel) && waited < 3000; waited += 20) SDL_Delay(20);
  EXPECT_FALSE(Mix_Playing(channel));
  Mix_FreeChunk(chunk);
  CloseMixer();
}

TEST(Sounds, LogoTuneIsAnMp3OfAboutFourSeconds) {
  ASSERT_TRUE(OpenMixer()) << Mix_GetError();
  const std::string& mp3 = SoundMembers().at("logo.mp3");
  Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size())), 1);
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
  // Accepts 3.75 to 4.25 s. The mixer reports an unknown duration as -1, which fails here too.
  EXPECT_NEAR(Mix_MusicDuration(music), 4.0, 0.25);
  Mix_FreeMusic(music);
  CloseMixer();
}
