// The Windows form of running the game: CreateProcessW with a wide command
// line (the game reads its arguments in UTF-16), its output sent to files.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "test_support.h"

namespace {

// Starts the game with its standard handles redirected, waits for it, and returns its exit code
// with both output texts. Arguments go from UTF-8 through Wide, then Quote, and are joined into
// one command line that the child splits again. The output files lie one level above the data
// folder, so they do not appear among the files of the run, and the next run beside it overwrites
// them.
std::wstring Wide(const std::string& text) {
  int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Quoted as the C run-time splits a command line: backslashes count only
// before a quote.
std::wstring Quote(const std::wstring& arg) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character is known. Before a quote they are doubled
    // and one more escapes the quote, so one backslash and a quote become three backslashes and a
    // quote; before anything else they stay as they were.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // Trailing backslashes are doubled too, or the last one would escape the closing quote.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE OutputFile(const std::string& path, SECURITY_ATTRIBUTES& inherited) {
  return CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct FoundWindow {
  DWORD Process;
  HWND Window;
};

BOOL CALLBACK IfTheGames(HWND window, LPARAM found) {
  auto* search = reinterpret_cast<FoundWindow*>(found);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->Process || !IsWindowVisible(window)) return TRUE;
  search->Window = window;
  return FALSE;
}

BOOL WINAPI StayOnCtrlC(DWORD signal) { return signal == CTRL_C_EVENT; }

// Ctrl+C reaches every process of a console: the test gets a console of its
// own, so that its signals reach the games it started and nothing else (a
// test started without a console has none to share with them). Its output
// stays where it went.
bool MakeOwnConsole() {
  HANDLE saved[] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)};
  FreeConsole();
  bool made = AllocConsole();
  // Wine makes a new console's window at the first question about it,
  // which takes it seconds: asked here, once, that is no game's time.
  GetConsoleWindow();
  SetStdHandle(STD_INPUT_HANDLE, saved[0]);
  SetStdHandle(STD_OUTPUT_HANDLE, saved[1]);
  SetStdHandle(STD_ERROR_HANDLE, saved[2]);
  SetConsoleCtrlHandler(StayOnCtrlC, TRUE);
  return made;
}

}  // namespace

bool PressCtrlCAtTheConsole() { return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0); }

BackgroundGame::BackgroundGame(BackgroundGame&& other) noexcept
    : Process(other.Process), Id(other.Id), Start(other.Start), Out(other.Out), Err(other.Err) {
  other.Process = nullptr;
}

BackgroundGame::~BackgroundGame() {
  if (!Process) return;
  TerminateProcess(Process, 255);
  WaitForSingleObject(Process, INFINITE);
  CloseHandle(Process);
}

namespace {

// The game with "--data-dir folder" and args after it, "--headless" first
// unless not headless.
BackgroundGame StartProcess(const std::string& folder, const std::vector<std::string>& args, bool headless,
                            const std::vector<std::pair<std::string, std::string>>& env, const std::string& copy) {
  static int runs = 0;
  BackgroundGame game;
  std::string output = folder + "../run-" + std::to_string(runs++);
  game.Out = output + "-stdout.txt";
  game.Err = output + "-stderr.txt";
  std::filesystem::path chosen = copy.empty() ? std::filesystem::path(SKYRATTLER_EXE) : std::filesystem::path(Wide(copy));
  std::wstring exe = std::filesystem::absolute(chosen).make_preferred().wstring();
  std::wstring command = Quote(exe) + (headless ? L" --headless" : L"") + L" --data-dir " + Quote(Wide(folder));
  for (const std::string& arg : args) command += L" " + Quote(Wide(arg));
  SetEnvironmentVariableW(L"SDL_AUDIODRIVER", L"dummy");
  SetEnvironmentVariableW(L"SDL_VIDEODRIVER", headless ? L"dummy" : nullptr);
  for (const auto& [name, value] : env)
    SetEnvironmentVariableW(Wide(name).c_str(), value.empty() ? nullptr : Wide(value).c_str());

  static bool ownConsole = MakeOwnConsole();
  (void)ownConsole;

  SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  startup.hStdOutput = OutputFile(game.Out, inherited);
  startup.hStdError = OutputFile(game.Err, inherited);
  PROCESS_INFORMATION process{};
  game.Start = std::chrono::steady_clock::now();
  if (CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &process)) {
    CloseHandle(process.hThread);
    game.Process = process.hProcess;
    game.Id = process.dwProcessId;
  }
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) CloseHandle(handle);
  // The test's own runs stay headless and silent.
  for (const auto& [name, value] : env) SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
  SetEnvironmentVariableW(L"SDL_AUDIODRIVER", L"dummy");
  SetEnvironmentVariableW(L"SDL_VIDEODRIVER", L"dummy");
  return game;
}

}  // namespace

BackgroundGame StartGame(const std::string& folder, const GameLaunch& launch) {
  std::vector<std::string> args = {"--virtual-clock", "16", "--seed", "3"};
  args.insert(args.end(), launch.Args.begin(), launch.Args.end());
  return StartProcess(folder, args, launch.Headless, launch.Env, launch.Exe);
}

GameEnd WaitForGame(BackgroundGame& game, double limit) {
  GameEnd run;
  if (game.Process) {
    if (WaitForSingleObject(game.Process, DWORD(limit * 1000)) == WAIT_OBJECT_0) {
      DWORD code = 0;
      if (GetExitCodeProcess(game.Process, &code)) run.ExitCode = static_cast<int>(code);
    } else {
      TerminateProcess(game.Process, 255);
      WaitForSingleObject(game.Process, INFINITE);
    }
    CloseHandle(game.Process);
    game.Process = nullptr;
  }
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - game.Start).count();
  run.Stdout = ReadFile(game.Out);
  run.Stderr = ReadFile(game.Err);
  return run;
}

void* GameWindow(const BackgroundGame& game, double limit) {
  FoundWindow search{game.Id, nullptr};
  for (double end = Now() + limit; !search.Window && Now() < end;) {
    EnumWindows(IfTheGames, reinterpret_cast<LPARAM>(&search));
    if (!search.Window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return search.Window;
}

GameRun RunGame(const std::string& folder, const std::vector<std::string>& args) {
  BackgroundGame game = StartProcess(folder, args, true, {}, "");
  GameEnd ended = WaitForGame(game, 600);
  GameRun run;
  run.ExitCode = ended.ExitCode;
  run.Stdout = ended.Stdout;
  run.Stderr = ended.Stderr;
  return run;
}
