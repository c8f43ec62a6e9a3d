// The window path as a player meets it: the main menu and then a busy game
// drawn and presented in a real window for some seconds each, with the
// processor time taken (percent of one core), the resident memory and the
// spread of the intervals between presents; then, in a process of its own,
// the floor: a plain program that draws the same frames with the cheapest
// SDL calls (replay.h), stretches them by hand and presents them with
// SDL_UpdateWindowSurface, every pass; and the game's figures as ratios of
// the floor's, with the X server's share where it can be found. Needs a
// desktop; on a machine without one run it under Xvfb:
//   xvfb-run -s "-screen 0 1920x1080x24" build/bench/bench_window [--fullscreen]
//       [--scale N] [--renderer software|accelerated] [--seconds N]
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "core/loop.h"
#include "core/state.h"
#include "graphics/display.h"
#include "graphics/fades.h"
#include "graphics/fonts.h"
#include "graphics/render_device.h"
#include "graphics/shown_picture.h"
#include "graphics/textures.h"
#include "log/log.h"
#include "platform/system.h"
#include "program/startup.h"
#include "replay.h"
#include "screens/frontend.h"
#include "screens/modern.h"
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

// Processor seconds of the X server on this process's display, when its
// process can be found (Xvfb started by xvfb-run); -1 when not.
double ServerCpuSeconds() {
  const char* display = std::getenv("DISPLAY");
  if (!display) return -1;
  std::string wanted = display;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmdline(entry.path() / "cmdline");
    std::string args((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    std::replace(args.begin(), args.end(), '\0', ' ');
    if (args.rfind("Xvfb ", 0) != 0 || (args + " ").find(" " + wanted + " ") == std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
      if (i == 14) utime = std::atof(field.c_str());
      if (i == 15) {
        stime = std::atof(field.c_str());
        break;
      }
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
  }
  return -1;
}

struct Figures {
  double Cpu = 0, Server = -1, Rss = 0;
};

Figures Measure(const char* name, void (*run)(), double seconds) {
  // The first second settles the pacer and the caches and is not counted.
  Clock::time_point warm = Clock::now() + std::chrono::milliseconds(1000);
  while (Clock::now() < warm) {
    PrepareFrame();
    run();
    PresentBackBuffer();
  }
  std::vector<double> intervals;
  double cpuStart = CpuSeconds(), serverStart = ServerCpuSeconds();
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
  double server = serverStart < 0 ? -1 : ServerCpuSeconds() - serverStart;
  std::vector<double> sorted = intervals;
  std::sort(sorted.begin(), sorted.end());
  double mean = 0, spread = 0;
  for (double i : intervals) mean += i;
  mean /= double(intervals.size());
  for (double i : intervals) spread += (i - mean) * (i - mean);
  spread = std::sqrt(spread / double(intervals.size()));
  auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))]; };
  Figures figures = {100.0 * cpu / wall, server < 0 ? -1 : 100.0 * server / wall, MemoryFigure("VmRSS:")};
  std::printf("%-9s cpu %5.1f %% of one core (X server %5.1f %%)  %6.1f passes/s  interval ms: min %.2f median %.2f "
              "p99 %.2f max %.2f sd %.2f  rss %.1f MB\n",
              name, figures.Cpu, figures.Server, double(intervals.size()) / wall, sorted.front(), at(0.5), at(0.99),
              sorted.back(), spread, figures.Rss);
  std::fflush(stdout);
  return figures;
}

void MenuFrame() { RunFrontEnd(); }

void PlayFrame() {
  Gravity = 0.0;
  RunModernGame();
}

// ------------------------------------------------------------ the floor

// Frames of each screen as the device drew them, planned by one replay
// (which keeps one copy of each picture) and replayed in turn.
PlainReplay* floorReplay = nullptr;
using Steps = std::vector<replay::Step>;
std::vector<Steps> menuFrames, playFrames;
std::vector<Steps>* floorFrames = nullptr;
size_t floorAt = 0;
SDL_Window* floorWindow = nullptr;

void RecordFrames(void (*run)(), int count, std::vector<Steps>& frames) {
  for (int i = 0; i < count; ++i) {
    std::vector<DeviceCall> trace;
    SetDeviceTrace(&trace);
    PrepareFrame();
    run();
    SetDeviceTrace(nullptr);
    PresentBackBuffer();
    floorReplay->Plan(trace);
    frames.push_back(std::move(floorReplay->Steps));
  }
}

// One pass of the floor: the whole frame drawn, stretched by hand into the
// window's surface, the whole surface shown, on a 60 Hz beat.
void FloorPass() {
  static Clock::time_point due = Clock::now();
  PlainReplay& frame = *floorReplay;
  std::swap(frame.Steps, (*floorFrames)[floorAt % floorFrames->size()]);
  frame.Frame();
  std::swap(frame.Steps, (*floorFrames)[floorAt++ % floorFrames->size()]);
  SDL_Surface* window = SDL_GetWindowSurface(floorWindow);
  Rect fit = FitPicture(window->w, window->h, 640, 480, false);
  static AxisMap xs, ys;
  if (int32_t(xs.SourceOf.size()) != fit.Right - fit.Left || int32_t(ys.SourceOf.size()) != fit.Bottom - fit.Top) {
    xs = MapAxis(640, fit.Right - fit.Left);
    ys = MapAxis(480, fit.Bottom - fit.Top);
  }
  PixelPlane from = {static_cast<uint32_t*>(frame.Surface->pixels), frame.Surface->pitch / 4, 640, 480};
  PixelPlane to = {static_cast<uint32_t*>(window->pixels), window->pitch / 4, window->w, window->h};
  StretchArea(from, xs, ys, to, fit.Left, fit.Top, {0, 0, 640, 480});
  SDL_UpdateWindowSurface(floorWindow);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  due += std::chrono::microseconds(16667);
  Clock::time_point now = Clock::now();
  if (due < now - std::chrono::milliseconds(8)) due = now;
  std::this_thread::sleep_until(due);
}

void FloorMeasure(const char* name, std::vector<Steps>& frames, double seconds, Figures& out) {
  floorFrames = &frames;
  floorAt = 0;
  Clock::time_point warm = Clock::now() + std::chrono::milliseconds(1000);
  while (Clock::now() < warm) FloorPass();
  double cpuStart = CpuSeconds(), serverStart = ServerCpuSeconds();
  Clock::time_point start = Clock::now(), end = start + std::chrono::milliseconds(int64_t(seconds * 1000));
  int64_t passes = 0;
  while (Clock::now() < end) FloorPass(), ++passes;
  double wall = std::chrono::duration<double>(Clock::now() - start).count();
  double server = ServerCpuSeconds();
  out = {100.0 * (CpuSeconds() - cpuStart) / wall, serverStart < 0 ? -1 : 100.0 * (server - serverStart) / wall,
         MemoryFigure("VmRSS:")};
  std::printf("floor %-4s cpu %5.1f %% of one core (X server %5.1f %%)  %6.1f passes/s  rss %.1f MB\n", name, out.Cpu,
              out.Server, double(passes) / wall, out.Rss);
  std::fflush(stdout);
}

// The floor's own process: the frames recorded on the offscreen display,
// which then goes, and a plain window of the same size as the game's.
int RunFloor(const DisplayOptions& options, double seconds, int writeTo) {
  std::string folder = ExtractGameArt();
  OpenBenchDisplay(folder);
  RemoveGameArt(folder);
  SetGammaRamp(1, 1, 1);
  Screen = ScreenFrontEnd;
  floorReplay = new PlainReplay;
  RecordFrames(MenuFrame, 1, menuFrames);
  SetUpBusyFlight();
  RecordFrames(PlayFrame, 120, playFrames);
  ReleaseD3D();
  malloc_trim(0);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Rect desktop = {0, 0, 640, 480};
  if (!options.Windowed) SDL_GetDisplayBounds(0, &desktop);
  int scale = std::max(1, options.Scale);
  floorWindow = options.Windowed ? SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                    640 * scale, 480 * scale, 0)
                                 : SDL_CreateWindow("floor", desktop.x, desktop.y, desktop.w, desktop.h,
                                                    SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!floorWindow) return 1;
  Figures figures[2];
  FloorMeasure("menu", menuFrames, seconds, figures[0]);
  FloorMeasure("play", playFrames, seconds, figures[1]);
  if (write(writeTo, figures, sizeof figures) != ssize_t(sizeof figures)) return 1;
  return 0;
}

void PrintRatio(const char* name, const Figures& game, const Figures& floor) {
  std::printf("%s: game / floor  cpu %.2f", name, game.Cpu / floor.Cpu);
  if (game.Server >= 0 && floor.Server >= 0)
    std::printf("  cpu with X server %.2f", (game.Cpu + game.Server) / (floor.Cpu + floor.Server));
  std::printf("  resident memory %.2f\n", game.Rss / floor.Rss);
}

}  // namespace

int main(int argc, char** argv) {
  DisplayOptions options;
  options.Windowed = true;
  double seconds = 5;
  int floorFd = -1;  // the floor's own run, reporting to the game's run through this
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--fullscreen") {
      options.Windowed = false;
    } else if (arg == "--renderer" && i + 1 < argc) {
      std::string kind = argv[++i];
      options.Renderer = kind == "software" ? RendererChoice::Software : RendererChoice::Accelerated;
    } else if (arg == "--floor" && i + 1 < argc) {
      floorFd = std::atoi(argv[++i]);
    } else if (arg == "--scale" && i + 1 < argc) {
      options.Scale = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::max(1.0, std::atof(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_window [--fullscreen] [--scale N] [--renderer software|accelerated] [--seconds N]\n");
      return 2;
    }
  }
  if (floorFd >= 0) return RunFloor(options, seconds, floorFd);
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
  Figures menu = Measure("menu", MenuFrame, seconds);
  SetUpBusyFlight();
  Figures play = Measure("play", PlayFrame, seconds);
  std::printf("peak resident memory %.1f MB\n", MemoryFigure("VmHWM:"));
  ReleaseD3D();
  // The floor after the game's window has gone, in a fresh process.
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return 1;
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    // Started afresh, so that none of the game's memory counts as the floor's.
    close(pipeEnds[0]);
    std::string fd = std::to_string(pipeEnds[1]);
    std::vector<char*> args = {argv[0], const_cast<char*>("--floor"), fd.data()};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execv("/proc/self/exe", args.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  Figures floor[2];
  bool got = read(pipeEnds[0], floor, sizeof floor) == ssize_t(sizeof floor);
  waitpid(child, nullptr, 0);
  if (!got) {
    std::printf("the floor program did not run\n");
    return 1;
  }
  PrintRatio("menu", menu, floor[0]);
  PrintRatio("play", play, floor[1]);
  return 0;
}
