// A small sequencer for the title tune and the logo jingle: each voice of a
// tune plays its notes on one instrument, and the voices are mixed.
#include <cmath>
#include <stdexcept>

#include "effects.h"

namespace {
// Turns a parsed tune into one wave: MakeTune walks each voice from time zero, has Voice
// synthesise every sounding note separately, and mixes it in at its start time. The voice's name
// without trailing digits picks the instrument, so several voices can share one. For drums the
// note number selects a sound instead of a pitch. Phases, noise and filters start afresh with each
// note.
double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }
float Exp(double t, double tau) { return static_cast<float>(std::exp(-t / tau)); }

std::string Instrument(const std::string& voice) {
  std::string name = voice;
  while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
  return name;
}

// Gate envelope: quick attack, settles to `sustain`, short release after the
// note's written length.
float Gate(double t, double len, double attack, double sustain, double release) {
  // `attack` and `release` are divisors and must be above zero.
  float a = static_cast<float>(std::min(1.0, t / attack));
  // Falls from 1 towards `sustain`: with 0.4 it has reached about 0.62 after 0.08 seconds.
  float s = static_cast<float>(sustain + (1 - sustain) * std::exp(-t / 0.08));
  float r = t < len ? 1.0f : static_cast<float>(std::max(0.0, 1 - (t - len) / release));
  return a * s * r;
}

Wave Drum(int midi, int rate) {
  Wave w = MakeWave(0.3, rate);
  // Seeding from the note number makes a drum sound the same at each hit and in each build.
  NoiseSource n{static_cast<uint32_t>(midi * 7919 + 1)};
  Biquad bp = BandPass(rate, 1800, 0.7), hp = HighPass(rate, 7000);
  double phase = 0;
  for (size_t i = 0; i < w.S.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    float x = NextNoise(n);
    if (midi == 36) {
      // The pitch drops from 155 Hz towards 45. Summing the phase, in cycles, keeps the wave
      // continuous while the frequency moves.
      phase += (45 + 110 * std::exp(-t / 0.03)) / rate;
      w.S[i] = std::sin(TwoPi * static_cast<float>(phase)) * Exp(t, 0.14);
    } else if (midi == 38) {
      phase += 190.0 / rate;
      w.S[i] = 0.45f * std::sin(TwoPi * static_cast<float>(phase)) * Exp(t, 0.05) + 0.55f * Filter(bp, x) * Exp(t, 0.07);
    } else if (midi == 42) {
      w.S[i] = 0.3f * Filter(hp, x) * Exp(t, 0.02);
    } else {
      throw std::runtime_error("no drum for note " + std::to_string(midi));
    }
  }
  return w;
}

Wave Voice(const std::string& inst, int midi, double len, int rate) {
  if (inst == "drums") return Drum(midi, rate);
  // Note 69 is 440 Hz and 12 notes double it, so 81 gives 880.
  double f = Hz(midi);
  // Extra time for the sound to die away after the written length. The pad also uses it as its
  // release, reaching silence just as the wave ends.
  double tail = inst == "bell" ? 1.6 : inst == "pad" ? 0.7 : 0.06;
  Wave w = MakeWave(len + tail, rate);
  // Only the pad uses p2; the quarter-cycle offset keeps its two detuned oscillators from starting
  // in step.
  double p1 = 0, p2 = 0.25;
  for (size_t i = 0; i < w.S.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    float s = 0;
    if (inst == "lead") {
      // Vibrato waits 0.12 seconds, so short notes stay steady.
      double vib = t > 0.12 ? 1 + 0.006 * std::sin(TwoPi * 5.5 * t) : 1;
      s = 0.5f * PulseSample(p1, f * vib, rate, 0.25) * Gate(t, len * 0.92, 0.005, 0.7, 0.04);
    } else if (inst == "harmony") {
      s = 0.22f * PulseSample(p1, f, rate, 0.5) * Gate(t, len * 0.8, 0.003, 0.4, 0.03);
    } else if (inst == "bass") {
      s = 0.8f * TriangleSample(p1, f, rate) * Gate(t, len * 0.9, 0.003, 0.85, 0.03);
    } else if (inst == "bell") {
      float a = static_cast<float>(std::min(1.0, t / 0.002));
      s = 0.5f * a * (std::sin(static_cast<float>(TwoPi * f * t)) * Exp(t, 0.7) +
                      0.3f * std::sin(static_cast<float>(TwoPi * f * 2.76 * t)) * Exp(t, 0.2) +
                      0.15f * std::sin(static_cast<float>(TwoPi * f * 5.4 * t)) * Exp(t, 0.08));
    } else if (inst == "pad") {
      float swell = static_cast<float>(std::min(1.0, t / 0.35));
      s = 0.18f * swell * (TriangleSample(p1, f * 1.003, rate) + TriangleSample(p2, f * 0.997, rate)) *
          Gate(t, len, 0.001, 1.0, tail);
    } else {
      throw std::runtime_error("no instrument " + inst);
    }
    w.S[i] = s;
  }
  return w;
}
}  // namespace

Wave MakeTune(const Tune& tune, double tempo, int rate) {
  // Four steps make a beat: at tempo 120 a step lasts 0.125 seconds.
  double step = 60.0 / tempo / 4;
  Wave mix = MakeWave(0, rate);
  for (const auto& [voice, notes] : tune) {
    std::string inst = Instrument(voice);
    double at = 0;
    for (const Note& n : notes) {
      // A negative note is a rest: nothing is mixed, but time still moves on. Time advances by the
      // written length alone, so tails overlap the next note.
      if (n.Midi >= 0) Mixin(mix, Voice(inst, n.Midi, n.Steps * step, rate), at, 1.0f);
      at += n.Steps * step;
    }
  }
  return mix;
}
