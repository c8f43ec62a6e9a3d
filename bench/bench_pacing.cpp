// Pass rate and the spread of pass intervals of the game window: the real
// renderer in a real window, presenting as the main loop does. Meant for a
// display whose presents do not wait, such as a virtual X server with vsync
// forced off; scripts/pacing_check.sh runs it so:
//   SDL_RENDER_VSYNC=0 xvfb-run -a bench/bench_pacing
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "graphics/render_device.h"
#include "platform/presenting.h"

namespace {

using Clock = std::chrono::steady_clock;

uint8_t identity[256];

// One pass: a cleared back buffer, some drawing, the game's share of the
// frame's work, and the present.
void Pass(std::chrono::microseconds work) {
  DeviceClear();
  for (int i = 0; i < 40; ++i) DeviceFillRect({i * 16, 100, i * 16 + 12, 140}, 0xFF2040C0u);
  if (work.count() > 0) std::this_thread::sleep_for(work);
  DevicePresent(identity, identity, identity);
}

// Each pass records two times: when its present was issued (what the pacer
// holds steady) and when the present returned and the next pass began
// (which adds the renderer's and the X server's share).
struct Stamps {
  std::vector<int64_t> Issued;
  std::vector<int64_t> Started;
  void Note() {
    Issued.push_back(LastPresentIssued());
    Started.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
  }
};

void Spread(benchmark::State& state, const std::vector<int64_t>& times, const std::string& prefix) {
  std::vector<double> gaps;
  for (size_t i = 1; i < times.size(); ++i) gaps.push_back(double(times[i] - times[i - 1]) / 1e6);
  double total = double(times.back() - times.front()) / 1e6;
  double mean = total / double(gaps.size()), spread = 0;
  for (double g : gaps) spread += (g - mean) * (g - mean);
  std::sort(gaps.begin(), gaps.end());
  state.counters[prefix + "sd_ms"] = std::sqrt(spread / double(gaps.size()));
  state.counters[prefix + "min_ms"] = gaps.front();
  state.counters[prefix + "p99_ms"] = gaps[gaps.size() * 99 / 100];
  state.counters[prefix + "max_ms"] = gaps.back();
}

void Report(benchmark::State& state, const Stamps& stamps) {
  double total = double(stamps.Started.back() - stamps.Started.front()) / 1e9;
  state.counters["passes_per_s"] = double(stamps.Started.size() - 1) / total;
  Spread(state, stamps.Issued, "issue_");
  Spread(state, stamps.Started, "pass_");
}

void OpenWindow() {
  for (int i = 0; i < 256; ++i) identity[i] = uint8_t(i);
  DisplayOptions options;
  options.Windowed = true;
  OpenRenderDevice(options, 640, 480);
}

// 600 passes of 3 ms of work each, after the first `settling` passes.
void MeasurePasses(benchmark::State& state, int settling) {
  for (auto _ : state) {
    for (int i = 0; i < settling; ++i) Pass(std::chrono::microseconds(3000));
    Stamps stamps;
    for (int i = 0; i < 600; ++i) {
      Pass(std::chrono::microseconds(3000));
      stamps.Note();
    }
    Report(state, stamps);
  }
  CloseRenderDevice();
}

// The pacer as the window opened it (for the display's own refresh): it
// first tries the renderer's wait and, finding none, goes by the clock.
void PacedAsOpened(benchmark::State& state) {
  OpenWindow();
  MeasurePasses(state, 30);
}
BENCHMARK(PacedAsOpened)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// As on a 144 Hz display: paced by the clock from the first present.
void PacedAt144Hz(benchmark::State& state) {
  OpenWindow();
  StartPresentPacing(144);
  MeasurePasses(state, 0);
}
BENCHMARK(PacedAt144Hz)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One pass stalls for 0.4 s; the passes after it must come at the usual
// beat at once, with no burst that catches up the lost time.
void AfterAStall(benchmark::State& state) {
  OpenWindow();
  StartPresentPacing(144);
  for (auto _ : state) {
    for (int i = 0; i < 120; ++i) Pass(std::chrono::microseconds(3000));
    Pass(std::chrono::microseconds(400000));
    Stamps stamps;
    stamps.Note();
    for (int i = 0; i < 300; ++i) {
      Pass(std::chrono::microseconds(3000));
      stamps.Note();
    }
    Report(state, stamps);
    int soon = 0;
    for (int64_t start : stamps.Started) soon += start - stamps.Started.front() < 100'000'000;
    state.counters["passes_in_first_100ms"] = soon;
  }
  CloseRenderDevice();
}
BENCHMARK(AfterAStall)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
