// The Windows form of running the game: CreateProcessW with a wide command
// line (the game reads its arguments in UTF-16), its output sent to files.
#include <windows.h>

#include <filesystem>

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

}  // namespace

GameRun RunGame(const std::string& folder, const std::vector<std::string>& args) {
  std::string outFile = folder + ".." + "/run-stdout.txt";
  std::string errFile = folder + ".." + "/run-stderr.txt";
  std::wstring exe = std::filesystem::absolute(SKYRATTLER_EXE).make_preferred().wstring();
  std::wstring command = Quote(exe) + L" --headless --data-dir " + Quote(Wide(folder));
  for (const std::string& arg : args) command += L" " + Quote(Wide(arg));
  SetEnvironmentVariableW(L"SDL_AUDIODRIVER", L"dummy");
  SetEnvironmentVariableW(L"SDL_VIDEODRIVER", L"dummy");

  SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  startup.hStdOutput = OutputFile(outFile, inherited);
  startup.hStdError = OutputFile(errFile, inherited);
  PROCESS_INFORMATION process{};
  GameRun run;
  // The command line is passed as a writable buffer because CreateProcessW may modify it. If the
  // start fails, ExitCode keeps its initial -1.
  if (CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) run.ExitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) CloseHandle(handle);
  run.Stdout = ReadFile(outFile);
  run.Stderr = ReadFile(errFile);
  return run;
}
