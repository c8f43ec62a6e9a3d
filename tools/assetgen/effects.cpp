// The eight effects of the game, synthesised from the numbers in
// assets/sounds.txt.
#include "effects.h"

#include <algorithm>
#include <cmath>

namespace {
// Decay envelope: 1 at t = 0, about 0.37 after tau seconds and 0.14 after twice that.
float Exp(double t, double tau) { return static_cast<float>(std::exp(-t / tau)); }
// Glides by equal ratios in equal times, which the ear hears as an even slide: from 800 to 200 Hz,
// the halfway point is 400, not 500. After len it holds the end value. Both ends must be above
// zero.
double Sweep(double t, double len, double from, double to) { return from * std::pow(to / from, std::min(1.0, t / len)); }

// Alternates high and low beeps, starting high. Each sounds for the first 85% of its slot and is
// silent for the rest.
Wave Alarm(const Params& p) {
  double beep = Param(p, "missman", "beep_s");
  int beeps = static_cast<int>(Param(p, "missman", "beeps"));
  Wave w = MakeWave(beep * beeps);
  double phase = 0;
  for (size_t i = 0; i < w.S.size(); ++i) {
    double t = static_cast<double>(i) / w.Rate;
    int n = static_cast<int>(t / beep);
    double local = t - n * beep;
    double f = Param(p, "missman", n % 2 ? "low_hz" : "high_hz");
    float gate = local < beep * 0.85 ? 1.0f : 0.0f;
    // Ramps of 4 ms at both ends of the beep prevent clicks. In the silent part this goes
    // negative, hence the clamp to zero below.
    float edge = static_cast<float>(std::min({1.0, local / 0.004, (beep * 0.85 - local) / 0.004}));
    w.S[i] = gate * std::max(0.0f, edge) * (0.7f * PulseSample(phase, f, w.Rate, 0.5) + 0.3f * std::sin(TwoPi * phase));
  }
  FilterAll(w, LowPass(w.Rate, 4000));
  return w;
}

// A pulse gliding from start_hz to end_hz while its level falls in a straight line from 1 to 0.4.
Wave ClassicDrop(const Params& p) {
  double len = Param(p, "dropbomb", "length_s");
  Wave w = MakeWave(len);
  double phase = 0;
  for (size_t i = 0; i < w.S.size(); ++i) {
    double t = static_cast<double>(i) / w.Rate;
    double f = Sweep(t, len, Param(p, "dropbomb", "start_hz"), Param(p, "dropbomb", "end_hz"));
    w.S[i] = PulseSample(phase, f, w.Rate, Param(p, "dropbomb", "duty")) * static_cast<float>(1 - 0.6 * t / len);
  }
  return w;
}

// A gliding pulse with a burst of noise at its front. The noise fades much faster: for a 0.2 s
// sound the time constants are 36 ms against 90 ms.
Wave ClassicPop(const Params& p) {
  double len = Param(p, "popman", "length_s");
  Wave w = MakeWave(len);
  NoiseSource n;
  Biquad lp = LowPass(w.Rate, 3000);
  double phase = 0;
  for (size_t i = 0; i < w.S.size(); ++i) {
    double t = static_cast<double>(i) / w.Rate;
    double f = Sweep(t, len, Param(p, "popman", "start_hz"), Param(p, "popman", "end_hz"));
    float tone = PulseSample(phase, f, w.Rate, 0.5) * Exp(t, len * 0.45);
    float noise = Filter(lp, NextNoise(n)) * Exp(t, len * 0.18) * static_cast<float>(Param(p, "popman", "noise"));
    w.S[i] = 0.6f * tone + noise;
  }
  return w;
}

// Layers a gliding sine thump, a blast of darkening noise and a very short bright snap, then adds
// reverb.
Wave Cannon(const Params& p) {
  double len = Param(p, "tankshot", "length_s");
  Wave w = MakeWave(len);
  // A fixed seed makes the sound come out identical on each run.
  NoiseSource n{0x1234567u};
  Biquad body = LowPass(w.Rate, Param(p, "tankshot", "noise_cutoff_hz"));
  Biquad crack = HighPass(w.Rate, 2500);
  double phase = 0;
  for (size_t i = 0; i < w.S.size(); ++i) {
    double t = static_cast<double>(i) / w.Rate;
    double f = Sweep(t, 0.25, Param(p, "tankshot", "thump_hz"), Param(p, "tankshot", "thump_end_hz"));
    // Phase is summed in cycles, sample by sample. Computing sin(2 pi f t) with a changing f would
    // bend the pitch away from the intended sweep.
    phase += f / w.Rate;
    float thump = std::sin(TwoPi * static_cast<float>(phase)) * Exp(t, 0.16);
    // Only the filter's shape is replaced here; assigning a new LowPass would wipe its history at
    // each sample and ruin the filtering.
    Retune(body, LowPass(w.Rate, Sweep(t, len, Param(p, "tankshot", "noise_cutoff_hz"), 200)));
    // One noise sample feeds both filters, so blast and snap are parts of the same burst.
    float x = NextNoise(n);
    float blast = Filter(body, x) * Exp(t, 0.12);
    float snap = Filter(crack, x) * Exp(t, 0.012);
    w.S[i] = 0.9f * thump + 0.8f * blast + 0.5f * snap;
  }
  Reverb(w, 0.2, 1.6, 0.3);
  return w;
}

Wave Whistle(const Params& p) {
  double len = Param(p, "drop", "length_s");
  Wave w = MakeWave(len);
  NoiseSource n{0xBADC0DEu};
  double phase = 0;
  for (size_t i = 0; i < w.S.size(); ++i) {
    double t = static_cast<double>(i) / w.Rate;
    double f = Sweep(t, len, Param(p, "drop", "start_hz"), Param(p, "drop", "end_hz"));
    // Vibrato scales the swept pitch: a depth of 0.02 swings 1000 Hz between 980 and 1020.
    f *= 1 + Param(p, "drop", "vibrato_depth") * std::sin(TwoPi * Param(p, "drop", "vibrato_hz") * t);
    phase += f / w.Rate;
    // A 0.15 s fade-in multiplied by a slow rise from 0.55 to 1 over the whole length.
    float swell = static_cast<float>(std::min(1.0, t / 0.15) * (0.55 + 0.45 * t / len));
    w.S[i] = swell * (std::sin(TwoPi * static_cast<float>(phase)) + 0.04f * NextNoise(n));
  }
  return w;
}

Wave Explosion(const Params& p) {
  double len = Param(p, "miss", "length_s"), decay = Param(p, "miss", "decay_s");
  Wave w = MakeWave(len);
  NoiseSource n{0xC0FFEEu};
  Biquad lp = LowPass(w.Rate, Param(p, "miss", "cutoff_start_hz"), 0.9);
  // The noise passes through two equal filters in series for a steeper cut. Each needs its own
  // history, so the second is a separate copy.
  Biquad lp2 = lp;
  double phase = 0;
  float wobble = 0;
  for (size_t i = 0; i < w.S.size(); ++i) {
    double t = static_cast<double>(i) / w.Rate;
    Biquad shape = LowPass(w.Rate, Sweep(t, len * 0.7, Param(p, "miss", "cutoff_start_hz"), Param(p, "miss", "cutoff_end_hz")), 0.9);
    Retune(lp, shape);
    Retune(lp2, shape);
    float noise = Filter(lp2, Filter(lp, NextNoise(n)));
    // A leaky random walk, in Hz, makes the rumble's pitch drift. The 0.999 keeps pulling it back
    // to zero so it cannot wander off.
    wobble = 0.999f * wobble + 0.001f * NextNoise(n) * 40;
    phase += (Param(p, "miss", "rumble_hz") + wobble) / w.Rate;
    float attack = static_cast<float>(std::min(1.0, t / 0.006));
    w.S[i] = attack * (1.6f * noise * Exp(t, decay) + 0.5f * std::sin(TwoPi * static_cast<float>(phase)) * Exp(t, decay * 1.6));
  }
  Reverb(w, 0.22, 1.8, 0.1);
  return w;
}

Wave Clang(const Params& p) {
  double len = Param(p, "hit", "length_s"), decay = Param(p, "hit", "decay_s"), base = Param(p, "hit", "partial_hz");
  // The ratios are not whole numbers, which makes the ring sound like metal rather than a musical
  // note.
  const double ratios[5] = {1.0, 2.32, 3.17, 4.53, 5.91};
  Wave w = MakeWave(len);
  NoiseSource n{0xFACEu};
  Biquad bp = BandPass(w.Rate, 1200, 0.8);
  for (size_t i = 0; i < w.S.size(); ++i) {
    double t = static_cast<double>(i) / w.Rate;
    float ring = 0;
    // Spread scales each partial's distance from the base: 0.5 turns 2.32 into 1.66, and 0 puts
    // all five on the base. Higher partials start quieter and die sooner; the last has a third of
    // the decay time.
    for (int k = 0; k < 5; ++k)
      ring += std::sin(static_cast<float>(TwoPi * base * (1 + (ratios[k] - 1) * Param(p, "hit", "spread")) * t)) *
              Exp(t, decay / (1 + 0.5 * k)) / (1 + k * 0.6f);
    float crunch = Filter(bp, NextNoise(n)) * Exp(t, 0.05) * static_cast<float>(Param(p, "hit", "crunch")) * 3;
    w.S[i] = 0.5f * ring + crunch;
  }
  return w;
}

Wave Chime(const Params& p) {
  double step = Param(p, "crate", "step_s"), ring = Param(p, "crate", "ring_s");
  int root = static_cast<int>(Param(p, "crate", "root_midi"));
  const int intervals[4] = {0, 4, 7, 12};
  // The last bell starts after three steps and lasts ring * 1.6, so this length holds it exactly.
  Wave w = MakeWave(step * 3 + ring * 1.6);
  for (int k = 0; k < 4; ++k) {
    // MIDI note to Hz, with 69 as 440 Hz. A root of 72 gives about 523 Hz, and the last bell, 12
    // semitones up, doubles that.
    double f = 440.0 * std::pow(2.0, (root + intervals[k] - 69) / 12.0);
    Wave bell = MakeWave(ring * 1.6);
    for (size_t i = 0; i < bell.S.size(); ++i) {
      double t = static_cast<double>(i) / bell.Rate;
      float a = static_cast<float>(std::min(1.0, t / 0.003));
      bell.S[i] = a * (std::sin(static_cast<float>(TwoPi * f * t)) * Exp(t, ring * 0.5) +
                       0.35f * std::sin(static_cast<float>(TwoPi * f * 2.76 * t)) * Exp(t, ring * 0.18));
    }
    Mixin(w, bell, k * step, 0.6f);
  }
  Reverb(w, 0.15, 1.0, 0.05);
  return w;
}
}  // namespace

std::vector<NamedWave> MakeEffects(const Params& p) {
  std::vector<NamedWave> out = {{"missman.wav", Alarm(p)},    {"dropbomb.wav", ClassicDrop(p)}, {"popman.wav", ClassicPop(p)},
                                {"tankshot.wav", Cannon(p)},  {"drop.wav", Whistle(p)},         {"miss.wav", Explosion(p)},
                                {"hit.wav", Clang(p)},        {"crate.wav", Chime(p)}};
  for (NamedWave& nw : out) {
    // Dropping ".wav" gives the parameter section, so "hit.wav" reads "hit". A renamed file needs
    // its section renamed too.
    std::string section = nw.Name.substr(0, nw.Name.size() - 4);
    Finish(nw.W, p, Param(p, "mix", "effect_rms_db") + Param(p, section, "level_db"));
  }
  return out;
}

// Level comes last because the filter and the fades change loudness and peaks, and its ceiling
// must hold for the final samples.
void Finish(Wave& w, const Params& p, double rmsDb) {
  FilterAll(w, HighPass(w.Rate, 30));
  Fades(w, Param(p, "mix", "fade_in_s"), Param(p, "mix", "fade_out_s"));
  Level(w, rmsDb, Param(p, "mix", "peak_db"));
}
