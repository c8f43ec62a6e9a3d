// The announcer: flite speaks each line, then the voice is given the colour
// of an arena's loudspeaker: rumble and the top octave taken off, a lift
// where the consonants live and an even level. Nothing smears it: no room,
// no distortion, so every "f", "x" and "p" of the short calls stays clear.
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
  // -t takes the next argument as the text, whatever it starts with.
  RunTool({"flite", "-voice", line.Voice, "--setf", "duration_stretch=" + std::to_string(100.0 / line.Pace), "-t",
           line.Text, "-o", out});
  return LoadWav(out);
}

static Wave Announcer(Wave w, const Params& p) {
  auto v = [&](const char* key) { return Param(p, "voice", key); };
  TrimSilence(w, 0.01f);
  w = ChangeRate(w, EffectRate);
  FilterAll(w, HighPass(w.Rate, v("highpass_hz")));
  FilterAll(w, HighPass(w.Rate, v("highpass_hz")));
  FilterAll(w, PeakEq(w.Rate, v("body_hz"), 1.0, v("body_db")));
  FilterAll(w, PeakEq(w.Rate, v("presence_hz"), 0.9, v("presence_db")));
  FilterAll(w, HighShelf(w.Rate, v("hiss_hz"), v("hiss_db")));
  FilterAll(w, LowPass(w.Rate, v("air_cut_hz")));
  Level(w, -12, -1);
  Compress(w, v("threshold_db"), v("ratio"), 3, 60);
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
