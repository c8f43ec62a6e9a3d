// Windows keeps a program's caches in the player's local application data.
#include "platform/windows_api.h"

#include "platform/cache_folder.h"
#include "platform/system.h"

std::string GameCacheFolder() {
  wchar_t local[MAX_PATH];
  DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return "";
  std::string folder = Utf8Text(local) + "\\Skyrattler";
  if (!MakeFolder(folder)) return "";
  folder += "\\cache";
  return MakeFolder(folder) ? folder + "\\" : "";
}
