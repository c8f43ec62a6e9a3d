// Start-up of the whole game to its first main-loop pass, headless on the
// virtual clock, beside a run of --version alone (the difference is the
// start-up's own work), and the resident memory of a run of 600 frames.
// Run from the build folder: bench/bench_startup (needs the built archives).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path GameFolder() {
  fs::path folder = fs::temp_directory_path() / ("skyrattler-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (const char* name : {"graphics.qpk", "sound.qpk"})
    fs::copy_file(fs::current_path() / name, folder / name, fs::copy_options::overwrite_existing);
  return folder;
}

// Runs the game once; returns the peak resident set in kilobytes.
long RunGame(const fs::path& folder, const char* frames) {
  pid_t child = fork();
  if (child == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string dir = folder.string();
    execl("./skyrattler", "skyrattler", "--headless", "--data-dir", dir.c_str(), "--virtual-clock", "16",
          "--seed", "1", "--frames", frames, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return usage.ru_maxrss;
}

// What start-up costs beyond the program's own loading: --version's run.
void VersionOnly(benchmark::State& state) {
  for (auto _ : state) {
    pid_t child = fork();
    if (child == 0) {
      execl("./skyrattler", "skyrattler", "--version", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
  }
}
BENCHMARK(VersionOnly)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void StartUpToFirstPass(benchmark::State& state) {
  fs::path folder = GameFolder();
  for (auto _ : state) RunGame(folder, "1");
  fs::remove_all(folder);
}
BENCHMARK(StartUpToFirstPass)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void ResidentMemoryOfARun(benchmark::State& state) {
  fs::path folder = GameFolder();
  long peak = 0;
  for (auto _ : state) peak = RunGame(folder, "600");
  state.counters["peak_resident_MB"] = static_cast<double>(peak) / 1024.0;
  fs::remove_all(folder);
}
BENCHMARK(ResidentMemoryOfARun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
