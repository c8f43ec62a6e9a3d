// Windows: the wide command line, the executable's folder, and the
// player's own folder under %LOCALAPPDATA% when the game is unpacked where
// it may not write. A console the system opened just for this program
// (started from the Explorer) is hidden; one it was started from stays.
#include "platform/windows_api.h"

#include <shellapi.h>

#include "platform/file_limits.h"
#include "platform/launch.h"
#include "platform/system.h"

namespace {

void HideOwnConsole() {
  DWORD processes[2];
  HWND console = GetConsoleWindow();
  if (console && GetConsoleProcessList(processes, 2) == 1) ShowWindow(console, SW_HIDE);
}

std::string WithSlash(std::string folder) {
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The installed archive is copied in whenever the player's copy differs.
bool CopyArchive(const std::string& from, const std::string& to, std::string& failure) {
  std::string installed, own;
  if (!ReadFileContents(from, installed, kMostArchiveBytes, &failure)) {
    failure = from + " " + failure;
    return false;
  }
  if (ReadFileContents(to, own, kMostArchiveBytes) && own == installed) return true;
  if (ReplaceFileContents(to, installed, &failure)) return true;
  failure = to + " " + failure;
  return false;
}

}  // namespace

std::vector<std::string> LaunchArguments(int argc, char** argv) {
  HideOwnConsole();
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8Text(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::string ExecutableFolder() {
  std::wstring path(32768, L'\0');
  DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
  path.resize(length);
  size_t slash = path.find_last_of(L"\\/");
  return WithSlash(Utf8Text(slash == std::wstring::npos ? L"." : path.substr(0, slash)));
}

bool ChooseDefaultDataFolder(std::string& folder, std::string& failure) {
  folder.clear();
  std::string own = ExecutableFolder();
  if (FolderWritable(own)) return true;
  wchar_t base[32768];
  DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", base, 32768);
  if (length == 0 || length >= 32768) {
    failure = "the folder " + own + " cannot be written to and %LOCALAPPDATA% is not set";
    return false;
  }
  std::string player = WithSlash(Utf8Text(base)) + "Skyrattler";
  if (!CreateDirectoryW(WideText(player).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    failure = "cannot make the folder " + player + " (" + ErrorText(GetLastError()) + ")";
    return false;
  }
  for (const char* archive : {"graphics.qpk", "sound.qpk"})
    if (!CopyArchive(own + archive, player + "/" + archive, failure)) return false;
  folder = player;
  return true;
}
