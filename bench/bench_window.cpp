// The window path as a player meets it: the main menu and then a busy game
// drawn and presented in a real window for some seconds each, with the
// processor time taken (percent of one core), the resident memory and the
// spread of the intervals between presents. Needs a desktop; on a machine
// without one run it under Xvfb:
//   xvfb-run -s "-screen 0 1920x1080x24" build/bench/bench_window [--fullscreen]
//       [--renderer software|accelerated] [--seconds N]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/loop.h"
#include "core/state.h"
#include "graphics/display.h"
#include "graphics/fonts.h"
#include "graphics/fades.h"
#include "graphics/render_device.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "platform/system.h"
#include "shell/frontend.h"
#include "shell/modern.h"
#include "shell/shell.h"
#include "support.h"
#include "world/level.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// VmRSS or VmHWM of this process, in megabytes.
double MemoryFigure(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
  return 0;
}

void Measure(const char* name, void (*run)(), double seconds) {
  // The first second settles the pacer and the caches and is not counted.
  Clock::time_point warm = Clock::now() + std::chrono::milliseconds(1000);
  while (Clock::now() < warm) {
    PrepareFrame();
    run();
    PresentBackBuffer();
  }
  std::vector<double> intervals;
  double cpuStart = CpuSeconds();
  Clock::time_point start = Clock::now(), last = start;
  Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (last < end) {
    PrepareFrame();
    run();
    PresentBackBuffer();
    Clock::time_point now = Clock::now();
    intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  double wall = std::chrono::duration<double>(last - start).count();
  double cpu = CpuSeconds() - cpuStart;
  std::vector<double> sorted = intervals;
  std::sort(sorted.begin(), sorted.end());
  double mean = 0, spread = 0;
  for (double i : intervals) mean += i;
  mean /= double(intervals.size());
  for (double i : intervals) spread += (i - mean) * (i - mean);
  spread = std::sqrt(spread / double(intervals.size()));
  auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))]; };
  std::printf("%-9s cpu %5.1f %% of one core  %6.1f passes/s  interval ms: min %.2f median %.2f p99 %.2f max %.2f "
              "sd %.2f  rss %.1f MB\n",
              name, 100.0 * cpu / wall, double(intervals.size()) / wall, sorted.front(), at(0.5), at(0.99),
              sorted.back(), spread, MemoryFigure("VmRSS:"));
}

void MenuFrame() { RunFrontEnd(); }

void PlayFrame() {
  Gravity = 0.0;
  RunModernGame();
}

}  // namespace

int main(int argc, char** argv) {
  DisplayOptions options;
  options.Windowed = true;
  double seconds = 5;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--fullscreen") {
      options.Windowed = false;
    } else if (arg == "--renderer" && i + 1 < argc) {
      std::string kind = argv[++i];
      options.Renderer = kind == "software" ? RendererChoice::Software : RendererChoice::Accelerated;
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::max(1.0, std::atof(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_window [--fullscreen] [--renderer software|accelerated] [--seconds N]\n");
      return 2;
    }
  }
  std::string folder = ExtractGameArt();
  ConfigureSystem(folder, 0, false);  // the real clock and a real window
  AppFolder = folder;
  SetDisplayOptions(options);
  Initalize_D3D(1, 640, 480, 1);
  LoadGraphics();
  CreateGameFonts();
  RemoveGameArt(folder);
  // The ramp the logo's fade leaves behind, a shade below full brightness,
  // as every frame of the game is shown.
  SetGammaRamp(1, 1, 1);
  DeviceCaps caps = DeviceCapabilities();
  std::printf("window path: %s, renderer %s\n", options.Windowed ? "windowed" : "full screen", caps.Name.c_str());
  Screen = ScreenFrontEnd;
  Measure("menu", MenuFrame, seconds);
  SetUpBusyFlight();
  Measure("play", PlayFrame, seconds);
  std::printf("peak resident memory %.1f MB\n", MemoryFigure("VmHWM:"));
  ReleaseD3D();
  return 0;
}
