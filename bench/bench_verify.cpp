// --verify's speed: a ten-minute busy modern game (invulnerable, so that it
// lasts; flying to and fro and bombing all the way) is played headless and
// kept as a replay, then replayed without drawing as --verify does it.
// Prints the replay's size, passes per second and the ratio to real time.
// Run from the build folder: bench/bench_verify (needs the built archives).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/state.h"
#include "platform/system.h"
#include "program/main_loop.h"
#include "sound/sound.h"

namespace fs = std::filesystem;

namespace {

// This matches the 16 the recording passes to --virtual-clock: 37500 × 16 ms is 600 s. Changing
// either one alone changes the length of the game.
constexpr int kPasses = 37500;  // ten minutes at 16 ms a pass

// Writes one tap, down on one pass and up on the next, then moves `pass` on by two so that
// consecutive taps never overlap: GRAVE at 5 is released at 6, and the next key goes down at 7.
void Press(std::ostringstream& keys, int& pass, const std::string& key) {
  keys << pass << " " << key << " down\n" << pass + 1 << " " << key << " up\n";
  pass += 2;
}

// Builds the key script as lines of pass number, key and direction. The two words take 12 and 11
// taps plus a RETURN each, so the console closes at 57 and 58, the RETURN after the wait falls on
// 119, and UP is held from 131 to 181.
std::string TenMinuteScript() {
  std::ostringstream keys;
  int pass = 5;
  Press(keys, pass, "GRAVE");
  for (const std::string word : {"UNLOCKTRICKS", "ARMORPLATED"}) {
    for (char c : word) Press(keys, pass, std::string(1, c));
    Press(keys, pass, "RETURN");
  }
  Press(keys, pass, "GRAVE");
  pass += 60;  // the console slides away
  Press(keys, pass, "RETURN");
  keys << pass + 10 << " UP down\n" << pass + 60 << " UP up\n";
  // Each leg lasts 240 passes, with the direction held for 200 and SPACE from the 20th to the
  // 120th. The first begins at 201 going right, the next at 441 going left.
  for (int p = pass + 80, i = 0; p < kPasses - 200; p += 240, ++i) {
    const char* way = i % 2 ? "LEFT" : "RIGHT";
    keys << p << " " << way << " down\n" << p + 200 << " " << way << " up\n";
    keys << p + 20 << " SPACE down\n" << p + 120 << " SPACE up\n";
  }
  keys << kPasses - 150 << " ESCAPE down\n" << kPasses - 148 << " ESCAPE up\n";
  return keys.str();
}

std::string RecordTenMinutes(const fs::path& folder) {
  fs::create_directories(folder);
  for (const char* name : {"graphics.qpk", "sound.qpk"})
    fs::copy_file(fs::current_path() / name, folder / name, fs::copy_options::overwrite_existing);
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the child starts.
  std::ofstream(folder / "ten.keys") << TenMinuteScript();
  pid_t child = fork();
  if (child == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string dir = folder.string(), keys = (folder / "ten.keys").string(), frames = std::to_string(kPasses);
    execl("./skyrattler", "skyrattler", "--headless", "--data-dir", dir.c_str(), "--virtual-clock", "16", "--seed",
          "7", "--keys", keys.c_str(), "--frames", frames.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit keeps the child from running the exit handlers and
    // flushing the buffers it inherited from the benchmark.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  for (const auto& entry : fs::directory_iterator(folder / "replays")) {
    std::ifstream in(entry.path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  return "";
}

void VerifyTenMinuteGame(benchmark::State& state) {
  fs::path folder = fs::temp_directory_path() / ("skyrattler-bench-verify-" + std::to_string(::getpid()));
  std::string bytes = RecordTenMinutes(folder);
  ReplayRec replay;
  std::string reason;
  if (!DecodeReplay(bytes, replay, reason)) {
    state.SkipWithError(("no replay recorded: " + reason).c_str());
    return;
  }
  ConfigureSystem(folder.string(), 1, true);
  AppFolder = ProgramFolder();
  // The dummy drivers were set only in the child's environment; this process replays with sound
  // switched off by flag instead.
  AudioAvailable = false;
  double decodeSeconds = 0, playSeconds = 0;
  int32_t passes = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    // Decoded anew on each iteration so that reading the replay counts in the time; the copy
    // decoded above only supplies its length.
    ReplayRec decoded;
    DecodeReplay(bytes, decoded, reason);
    auto decodedAt = std::chrono::steady_clock::now();
    ReplayOutcome outcome = RunReplay(decoded, false);
    auto end = std::chrono::steady_clock::now();
    decodeSeconds += std::chrono::duration<double>(decodedAt - begin).count();
    playSeconds += std::chrono::duration<double>(end - decodedAt).count();
    passes = outcome.Passes;
    if (!outcome.Followed) state.SkipWithError(outcome.Reason.c_str());
  }
  double runs = double(state.iterations());
  state.counters["replay_bytes"] = double(bytes.size());
  state.counters["passes"] = passes;
  state.counters["game_seconds"] = double(ReplayLength(replay)) / 1000.0;
  // `passes` is one run's count while the seconds add up over all runs, hence the factor: 3 runs
  // of 37000 passes in 6 s give 18500.
  state.counters["passes_per_second"] = passes * runs / (decodeSeconds + playSeconds);
  state.counters["x_real_time"] = double(ReplayLength(replay)) / 1000.0 * runs / (decodeSeconds + playSeconds);
  state.counters["decode_share"] = decodeSeconds / (decodeSeconds + playSeconds);
  fs::remove_all(folder);
}
BENCHMARK(VerifyTenMinuteGame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
