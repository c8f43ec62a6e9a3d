// The announcer: espeak-ng speaks each line, then the voice is lowered,
// given body and presence, evened out and placed in a small room, so it
// sounds like an arena's caller rather than a screen reader.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "effects.h"

void RunTool(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
    throw std::runtime_error(argv[0] + " is not installed");
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(argv[0] + " failed");
}

static Wave Speak(const Line& line, const std::string& workDir) {
  std::string out = workDir + "/" + line.File;
  // "--" ends the options, so a line of text can never be read as one.
  RunTool({"espeak-ng", "-v", line.Voice, "-s", std::to_string(line.Speed), "-p", std::to_string(line.Pitch), "-w", out,
           "--", line.Text});
  return LoadWav(out);
}

static Wave Announcer(Wave w, const Params& p) {
  auto v = [&](const char* key) { return Param(p, "voice", key); };
  TrimSilence(w, 0.01f);
  w = Resample(w, v("pitch_factor"), EffectRate);
  FilterAll(w, HighPass(w.Rate, v("highpass_hz")));
  FilterAll(w, LowShelf(w.Rate, v("body_hz"), v("body_db")));
  FilterAll(w, PeakEq(w.Rate, v("presence_hz"), 1.0, v("presence_db")));
  FilterAll(w, LowPass(w.Rate, v("air_cut_hz")));
  Level(w, -12, -1);
  Compress(w, v("threshold_db"), v("ratio"), 4, 90);
  Reverb(w, v("reverb_mix"), v("room"), 0.25);
  return w;
}

std::vector<NamedWave> MakeAnnouncements(const std::vector<Line>& lines, const Params& p, const std::string& workDir) {
  std::vector<NamedWave> out;
  for (const Line& line : lines) {
    Wave w = Announcer(Speak(line, workDir), p);
    Finish(w, p, Param(p, "mix", "voice_rms_db"));
    out.push_back({line.File, w});
  }
  return out;
}
