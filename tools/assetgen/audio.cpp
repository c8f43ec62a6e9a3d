// Synthesis and processing blocks, and the WAV reader and writer.
#include "audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "sources.h"

// A negative length gives an empty wave, and a fraction of a sample is dropped.
Wave MakeWave(double seconds, int rate) {
  Wave w;
  w.Rate = rate;
  w.S.assign(static_cast<size_t>(std::max(0.0, seconds) * rate), 0.0f);
  return w;
}

// Xorshift: each shift mixes the state into itself, and the division maps 32 bits onto -1 to 1.
// The state must not start at 0, since it would stay 0 and return -1 every time.
float NextNoise(NoiseSource& n) {
  n.State ^= n.State << 13;
  n.State ^= n.State >> 17;
  n.State ^= n.State << 5;
  return static_cast<float>(n.State) / 2147483648.0f - 1.0f;
}

// Rounds off an upward step at phase 0 over one sample on each side, to reduce aliasing. At t = 0
// it returns -1, which brings a level of 1 down to the middle of the step; elsewhere it is 0.
static double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The pulse rises at phase 0 and falls at `duty`, so the second correction is subtracted. The
// caller keeps `phase` between calls; one wrap is enough while `freq` is below `rate`.
float PulseSample(double& phase, double freq, double rate, double duty) {
  double dt = freq / rate;
  double v = phase < duty ? 1.0 : -1.0;
  v += PolyBlep(phase, dt);
  // Phase measured from the falling edge: with duty 0.25, phase 0.1 becomes -0.15 and wraps to
  // 0.85.
  double shifted = phase - duty;
  if (shifted < 0) shifted += 1.0;
  v -= PolyBlep(shifted, dt);
  phase += dt;
  if (phase >= 1.0) phase -= 1.0;
  return static_cast<float>(v);
}

// Runs from -1 at phase 0 up to 1 at 0.5 and back. It has no jumps, so it needs no step
// correction.
float TriangleSample(double& phase, double freq, double rate) {
  double v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
  phase += freq / rate;
  if (phase >= 1.0) phase -= 1.0;
  return static_cast<float>(v);
}

namespace {
// Dividing by a0 makes the leading feedback factor 1, which Filter takes for granted.
Biquad Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  f.B0 = b0 / a0, f.B1 = b1 / a0, f.B2 = b2 / a0, f.A1 = a1 / a0, f.A2 = a2 / a0;
  return f;
}
// The limit of 0.45 times the rate keeps the corner below half the rate, where the sine reaches 0
// and the filter shapes break down.
double Omega(double rate, double freq) { return 2 * M_PI * std::clamp(freq, 10.0, rate * 0.45) / rate; }
}  // namespace

Biquad LowPass(double rate, double freq, double q) {
  double w = Omega(rate, freq), a = std::sin(w) / (2 * q), c = std::cos(w);
  return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}
Biquad HighPass(double rate, double freq, double q) {
  double w = Omega(rate, freq), a = std::sin(w) / (2 * q), c = std::cos(w);
  return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}
// The response peaks at 1 at the centre frequency, whatever q is.
Biquad BandPass(double rate, double freq, double q) {
  double w = Omega(rate, freq), a = std::sin(w) / (2 * q), c = std::cos(w);
  return Normalised(a, 0, -a, 1 + a, -2 * c, 1 - a);
}
// g is the square root of the wanted gain, because it acts once above and once below the fraction:
// +6 dB gives g of about 1.41 and a peak of about 2. At 0 dB both halves are equal and the sound
// passes unchanged.
Biquad PeakEq(double rate, double freq, double q, double gainDb) {
  double w = Omega(rate, freq), a = std::sin(w) / (2 * q), c = std::cos(w), g = std::pow(10.0, gainDb / 40);
  return Normalised(1 + a * g, -2 * c, 1 - a * g, 1 + a / g, -2 * c, 1 - a / g);
}
// Low frequencies get g * g and the top of the band stays at 1. HighShelf swaps the two ends by
// turning the signs of the cosine terms.
Biquad LowShelf(double rate, double freq, double gainDb) {
  double w = Omega(rate, freq), c = std::cos(w), g = std::pow(10.0, gainDb / 40);
  double a = std::sin(w) / 2 * std::sqrt(2.0), sq = 2 * std::sqrt(g) * a;
  return Normalised(g * ((g + 1) - (g - 1) * c + sq), 2 * g * ((g - 1) - (g + 1) * c), g * ((g + 1) - (g - 1) * c - sq),
                    (g + 1) + (g - 1) * c + sq, -2 * ((g - 1) + (g + 1) * c), (g + 1) + (g - 1) * c - sq);
}

Biquad HighShelf(double rate, double freq, double gainDb) {
  double w = Omega(rate, freq), c = std::cos(w), g = std::pow(10.0, gainDb / 40);
  double a = std::sin(w) / 2 * std::sqrt(2.0), sq = 2 * std::sqrt(g) * a;
  return Normalised(g * ((g + 1) + (g - 1) * c + sq), -2 * g * ((g - 1) + (g + 1) * c), g * ((g + 1) + (g - 1) * c - sq),
                    (g + 1) - (g - 1) * c + sq, 2 * ((g - 1) - (g + 1) * c), (g + 1) - (g - 1) * c - sq);
}

// The filter carries the last two inputs and outputs, so each signal needs its own Biquad, fed in
// order. The older values must move before the newer ones overwrite them.
float Filter(Biquad& f, float x) {
  double y = f.B0 * x + f.B1 * f.X1 + f.B2 * f.X2 - f.A1 * f.Y1 - f.A2 * f.Y2;
  f.X2 = f.X1, f.X1 = x, f.Y2 = f.Y1, f.Y1 = y;
  return static_cast<float>(y);
}

// The history is kept, so a filter can be swept in mid-sound without starting again from silence.
void Retune(Biquad& f, const Biquad& shape) {
  f.B0 = shape.B0, f.B1 = shape.B1, f.B2 = shape.B2, f.A1 = shape.A1, f.A2 = shape.A2;
}

// The filter is a copy, so the caller's history does not move.
void FilterAll(Wave& w, Biquad f) {
  for (float& s : w.S) s = Filter(f, s);
}

// Adds to what is there and lengthens dst when src runs past its end. Samples go in one for one,
// so both waves need the same rate.
void Mixin(Wave& dst, const Wave& src, double atSeconds, float gain) {
  size_t start = static_cast<size_t>(std::max(0.0, atSeconds) * dst.Rate);
  if (dst.S.size() < start + src.S.size()) dst.S.resize(start + src.S.size(), 0.0f);
  for (size_t i = 0; i < src.S.size(); ++i) dst.S[start + i] += gain * src.S[i];
}

// Cubic interpolation; also changes the rate when `rate` differs.
Wave Resample(const Wave& w, double factor, int rate) {
  // Source samples per output sample: factor 2 at an unchanged rate gives 0.5, so the sound is
  // twice as long and an octave lower. The factor must be above 0 for the position to advance.
  double step = static_cast<double>(w.Rate) / rate / factor;
  Wave out;
  out.Rate = rate;
  auto at = [&](long i) { return i < 0 || i >= static_cast<long>(w.S.size()) ? 0.0f : w.S[i]; };
  for (double pos = 0; pos < w.S.size(); pos += step) {
    long i = static_cast<long>(pos);
    float t = static_cast<float>(pos - i);
    float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // The curve passes through the samples themselves: t = 0 gives p1 and t = 1 would give p2.
    out.S.push_back(p1 + 0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0))));
  }
  return out;
}

// Windowed sinc (Blackman, 32 zero crossings a side): the band up to just
// below the lower Nyquist limit passes flat, so the hiss of an "f" or "s"
// survives the change of rate.
Wave ChangeRate(const Wave& w, int rate) {
  if (rate == w.Rate) return w;
  const int half = 32;
  // The cutoff is a share of the source's own Nyquist limit: from 48000 to 24000 it is 0.5 * 0.96
  // = 0.48. Raising the rate leaves it at 0.96.
  const double ratio = static_cast<double>(rate) / w.Rate, cut = std::min(1.0, ratio) * 0.96;
  const long n = static_cast<long>(w.S.size());
  Wave out;
  out.Rate = rate;
  out.S.resize(static_cast<size_t>(std::floor(n * ratio)));
  for (size_t j = 0; j < out.S.size(); ++j) {
    double t = j / ratio;
    long c = static_cast<long>(std::floor(t));
    double acc = 0;
    for (long i = c - half + 1; i <= c + half; ++i) {
      if (i < 0 || i >= n) continue;
      double d = t - i, x = M_PI * d * cut;
      double sinc = d == 0 ? 1.0 : std::sin(x) / x;
      double win = 0.42 + 0.5 * std::cos(M_PI * d / half) + 0.08 * std::cos(2 * M_PI * d / half);
      // Lowering the cutoff widens the sinc, and the factor `cut` brings the sum of the weights
      // back to about 1.
      acc += w.S[i] * cut * sinc * win;
    }
    out.S[j] = static_cast<float>(acc);
  }
  return out;
}

void Compress(Wave& w, double thresholdDb, double ratio, double attackMs, double releaseMs) {
  // The share of the old envelope kept per sample; after the given time about 37% of a level
  // change is still to come.
  double att = std::exp(-1.0 / (attackMs * 0.001 * w.Rate)), rel = std::exp(-1.0 / (releaseMs * 0.001 * w.Rate));
  double env = 0;
  for (float& s : w.S) {
    double level = std::fabs(s);
    env = level > env ? att * env + (1 - att) * level : rel * env + (1 - rel) * level;
    double db = 20 * std::log10(std::max(env, 1e-6));
    // Only the part above the threshold shrinks: with -20 dB and ratio 4, an envelope at -8 dB is
    // turned down by 9 dB to -17.
    if (db > thresholdDb) s = static_cast<float>(s * std::pow(10.0, ((thresholdDb - db) * (1 - 1 / ratio)) / 20));
  }
}

// A small room: four damped combs in parallel, two all-passes in series.
void Reverb(Wave& w, double mix, double room, double tailSeconds) {
  // Silence is added first so that the echoes have room to die away; the wave stays longer by this
  // tail.
  w.S.resize(w.S.size() + static_cast<size_t>(tailSeconds * w.Rate), 0.0f);
  const double combMs[4] = {29.7, 37.1, 41.1, 43.7}, allMs[2] = {5.0, 1.7};
  std::vector<float> wet(w.S.size(), 0.0f);
  for (double ms : combMs) {
    // The extra sample keeps the line from being empty, which would make the modulo below divide
    // by zero.
    std::vector<float> line(static_cast<size_t>(ms * room * 0.001 * w.Rate) + 1, 0.0f);
    size_t p = 0;
    float low = 0;
    for (size_t i = 0; i < w.S.size(); ++i) {
      float out = line[p];
      // Averaging with the previous value makes high tones fade faster at each pass, and the
      // feedback of 0.78 stays below 1, so the echo dies out.
      low = out * 0.7f + low * 0.3f;
      line[p] = w.S[i] + low * 0.78f;
      p = (p + 1) % line.size();
      wet[i] += out * 0.25f;
    }
  }
  for (double ms : allMs) {
    std::vector<float> line(static_cast<size_t>(ms * 0.001 * w.Rate) + 1, 0.0f);
    size_t p = 0;
    for (float& s : wet) {
      float delayed = line[p];
      // Feedback and feed-forward use the same 0.5, which spreads the echoes in time while leaving
      // the balance of tones alone. The second stage works on the output of the first.
      line[p] = s + delayed * 0.5f;
      s = delayed - 0.5f * line[p];
      p = (p + 1) % line.size();
    }
  }
  for (size_t i = 0; i < w.S.size(); ++i) w.S[i] = static_cast<float>(w.S[i] * (1 - mix) + wet[i] * mix);
}

void Fades(Wave& w, double inSeconds, double outSeconds) {
  // A fade longer than the wave is cut to its length. A fade of 0 skips its loop, so nothing is
  // divided by 0.
  size_t in = std::min(w.S.size(), static_cast<size_t>(inSeconds * w.Rate));
  size_t out = std::min(w.S.size(), static_cast<size_t>(outSeconds * w.Rate));
  for (size_t i = 0; i < in; ++i) w.S[i] *= 0.5f - 0.5f * std::cos(static_cast<float>(M_PI) * i / in);
  for (size_t i = 0; i < out; ++i) w.S[w.S.size() - 1 - i] *= 0.5f - 0.5f * std::cos(static_cast<float>(M_PI) * i / out);
}

void TrimSilence(Wave& w, float threshold) {
  size_t a = 0, b = w.S.size();
  while (a < b && std::fabs(w.S[a]) < threshold) ++a;
  while (b > a && std::fabs(w.S[b - 1]) < threshold) --b;
  // Ten milliseconds are kept on each side so that a soft start or end is not cut off. A wave
  // wholly below the threshold keeps only its last ten milliseconds.
  size_t pad = static_cast<size_t>(0.01 * w.Rate);
  a = a > pad ? a - pad : 0;
  b = std::min(w.S.size(), b + pad);
  w.S = std::vector<float>(w.S.begin() + a, w.S.begin() + b);
}

double LoudestRmsDb(const Wave& w) {
  // A sound shorter than 0.3 s is measured over its whole length.
  size_t win = std::min(w.S.size(), static_cast<size_t>(0.3 * w.Rate));
  if (win == 0) return -120;
  double sum = 0, best = 0;
  for (size_t i = 0; i < w.S.size(); ++i) {
    // A running sum of squares: each sample enters once and leaves when the window has passed it,
    // so the time does not grow with the window.
    sum += static_cast<double>(w.S[i]) * w.S[i];
    if (i >= win) sum -= static_cast<double>(w.S[i - win]) * w.S[i - win];
    if (i + 1 >= win) best = std::max(best, sum);
  }
  return 10 * std::log10(std::max(best / win, 1e-12));
}

// Look-ahead peak limiter: the gain starts falling two milliseconds before
// a peak and recovers over 60 ms, so peaks are held under the ceiling
// without clipping their shape.
void Limit(Wave& w, double ceilingDb) {
  const float ceiling = static_cast<float>(std::pow(10.0, ceilingDb / 20));
  const size_t n = w.S.size(), look = std::max<size_t>(1, static_cast<size_t>(0.002 * w.Rate));
  std::vector<float> need(n), windowMin(n), gain(n);
  // The gain each sample needs by itself: a peak at twice the ceiling needs 0.5, and a sample
  // under it needs 1.
  for (size_t i = 0; i < n; ++i) need[i] = std::fabs(w.S[i]) > ceiling ? ceiling / std::fabs(w.S[i]) : 1.0f;
  for (size_t i = 0; i < n; ++i) windowMin[i] = *std::min_element(need.begin() + i, need.begin() + std::min(n, i + look + 1));
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {  // average over the look-ahead: a ramp, never above what a peak needs
    sum += windowMin[i];
    if (i > look) sum -= windowMin[i - look - 1];
    gain[i] = static_cast<float>(sum / std::min(i + 1, look + 1));
    gain[i] = std::min(gain[i], windowMin[i]);
  }
  const float release = static_cast<float>(1.0 - std::exp(-1.0 / (0.06 * w.Rate)));
  float env = 1.0f;
  for (size_t i = 0; i < n; ++i) {
    // The gain drops at once but climbs back slowly. It never exceeds gain[i], which is no higher
    // than need[i], so every sample ends within the ceiling.
    env = std::min(gain[i], env + (1.0f - env) * release);
    w.S[i] *= env;
  }
}

// Up to 6 dB of peaks are limited away; a sound that would need more is
// turned down as a whole instead, so nothing gets squashed.
void Level(Wave& w, double rmsDb, double peakDb) {
  double gain = std::pow(10.0, (rmsDb - LoudestRmsDb(w)) / 20);
  float peak = 0;
  for (float s : w.S) peak = std::max(peak, std::fabs(s));
  double limit = std::pow(10.0, peakDb / 20), headroom = std::pow(10.0, 6.0 / 20);
  // The cap puts the highest peak exactly 6 dB over the limit, and Limit takes off the rest. Such
  // a sound ends up quieter than rmsDb. A silent wave has peak 0 and never gets to this division.
  if (peak * gain > limit * headroom) gain = limit * headroom / peak;
  for (float& s : w.S) s = static_cast<float>(s * gain);
  Limit(w, peakDb);
}

// Lowest byte first, as WAV wants it, whatever the byte order of the machine.
static void Le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void SaveWav(const Wave& w, const std::string& path) {
  std::vector<uint8_t> out;
  uint32_t data = static_cast<uint32_t>(w.S.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data header make 36.
  Le(out, 36 + data, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Le(out, 16, 4);
  // Format 1 is plain PCM and the next 1 is the channel count; two bytes per sample then give the
  // byte rate and the block size.
  Le(out, 1, 2);
  Le(out, 1, 2);
  Le(out, w.Rate, 4);
  Le(out, w.Rate * 2, 4);
  Le(out, 2, 2);
  Le(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Le(out, data, 4);
  for (float s : w.S) {
    // Clamping comes before the scaling, or a sample above 1 would wrap to the opposite sign in 16
    // bits.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Le(out, static_cast<uint32_t>(static_cast<int16_t>(v)), 2);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  size_t written = std::fwrite(out.data(), 1, out.size(), f);
  // fclose stands first so that the file is closed even after a short write; it also reports data
  // that failed on the final flush.
  if (std::fclose(f) != 0 || written != out.size()) throw std::runtime_error("cannot write " + path);
}

// Walks the RIFF chunks; a streamed writer may leave the sizes at their
// maximum, so the data chunk is cut at the end of the file.
Wave LoadWav(const std::string& path) {
  std::string b = ReadText(path);
  // Bytes go through uint8_t because a signed char of 0x80 or more would spread its sign over the
  // higher bits.
  auto u32 = [&](size_t p) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[p])) | static_cast<uint32_t>(static_cast<uint8_t>(b[p + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[p + 2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[p + 3])) << 24;
  };
  auto u16 = [&](size_t p) { return static_cast<uint16_t>(static_cast<uint8_t>(b[p]) | static_cast<uint8_t>(b[p + 1]) << 8); };
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) throw std::runtime_error(path + ": not a WAV");
  Wave w;
  int channels = 0;
  for (size_t p = 12; p + 8 <= b.size();) {
    std::string id = b.substr(p, 4);
    size_t size = std::min<size_t>(u32(p + 4), b.size() - p - 8);
    if (id == "fmt " && size >= 16) {
      // The chunk body starts at p + 8: format tag at 0, channels at 2, rate at 4 and bits per
      // sample at 14.
      if (u16(p + 8) != 1 || u16(p + 22) != 16) throw std::runtime_error(path + ": not 16-bit PCM");
      channels = u16(p + 10);
      w.Rate = static_cast<int>(u32(p + 12));
    } else if (id == "data") {
      if (channels < 1) throw std::runtime_error(path + ": data before format");
      // Channels are averaged into one, so 0.5 and -0.5 give 0. An incomplete frame at the end is
      // dropped.
      for (size_t i = 0; i + 2 * channels <= size; i += 2 * channels) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += static_cast<int16_t>(u16(p + 8 + i + 2 * c)) / 32768.0f;
        w.S.push_back(sum / channels);
      }
    }
    // RIFF pads chunks to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    p += 8 + size + (size & 1);
  }
  if (w.S.empty()) throw std::runtime_error(path + ": no samples");
  return w;
}
