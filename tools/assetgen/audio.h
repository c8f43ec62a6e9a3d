// Sound for the game's archives: a mono sample buffer, the synthesis and
// processing blocks every effect, voice and tune is made of, and WAV files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Wave {
  int Rate = 22050;
  std::vector<float> S;
};

inline constexpr int EffectRate = 22050;
inline constexpr float TwoPi = 6.28318531f;

Wave MakeWave(double seconds, int rate = EffectRate);

// Deterministic white noise in -1..1.
struct NoiseSource {
  uint32_t State = 0x9E3779B9u;
};
float NextNoise(NoiseSource& n);

// Band-limited pulse (duty 0.5 is a square) with the discontinuities
// smoothed, so the classic blips do not alias into hiss.
float PulseSample(double& phase, double freq, double rate, double duty);
float TriangleSample(double& phase, double freq, double rate);

// Biquad filters (RBJ cookbook forms).
struct Biquad {
  double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
  double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};
Biquad LowPass(double rate, double freq, double q = 0.707);
Biquad HighPass(double rate, double freq, double q = 0.707);
Biquad BandPass(double rate, double freq, double q);
Biquad PeakEq(double rate, double freq, double q, double gainDb);
Biquad LowShelf(double rate, double freq, double gainDb);
Biquad HighShelf(double rate, double freq, double gainDb);
float Filter(Biquad& f, float x);
// Re-tunes a filter in place without losing its state (for sweeps).
void Retune(Biquad& f, const Biquad& shape);
void FilterAll(Wave& w, Biquad f);

void Mixin(Wave& dst, const Wave& src, double atSeconds, float gain);
Wave Resample(const Wave& w, double factor, int rate);   // factor > 1 lowers the pitch
Wave ChangeRate(const Wave& w, int rate);                // band-limited, pitch kept
void Compress(Wave& w, double thresholdDb, double ratio, double attackMs, double releaseMs);
void Reverb(Wave& w, double mix, double room, double tailSeconds);
void Fades(Wave& w, double inSeconds, double outSeconds);
void TrimSilence(Wave& w, float threshold);
// Scales the loudest 0.3 s stretch to `rmsDb` (dBFS), then keeps every peak
// at or below `peakDb`: all sounds meet at one loudness and none clips.
void Level(Wave& w, double rmsDb, double peakDb);
void Limit(Wave& w, double ceilingDb);
double LoudestRmsDb(const Wave& w);

void SaveWav(const Wave& w, const std::string& path);    // 16-bit PCM mono
Wave LoadWav(const std::string& path);                    // 16-bit PCM, any channel count (mixed down)
