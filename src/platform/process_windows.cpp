// The per-folder lock (a named mutex for the folder's final path) and the
// close signals of Windows: the console's Ctrl+C, Ctrl+Break and close
// button, and the end of the session (log-off, shut-down).
#include "platform/windows_api.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/process.h"

namespace {

HANDLE folderMutex = nullptr;
volatile LONG quitSignalled = 0;
volatile LONG interrupts = 0;
// Set when the program ends, so that a console close or log-off handler,
// after which the system ends the process, waits for the saves first.
HANDLE runEnded = nullptr;
// The system gives a closing console five seconds.
constexpr DWORD kSaveWithinMs = 4500;

// The folder's own name, whatever name it was reached by (a drive mapping,
// a short name, a junction), folded to one case as Windows compares names.
bool FinalFolderName(const std::string& folder, std::wstring& name, std::string* failure) {
  HANDLE handle = CreateFileW(WideText(folder.empty() ? "." : folder).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    if (failure) *failure = ErrorText(GetLastError());
    return false;
  }
  wchar_t buffer[32768];
  DWORD length = GetFinalPathNameByHandleW(handle, buffer, 32768, FILE_NAME_NORMALIZED);
  DWORD error = GetLastError();
  CloseHandle(handle);
  if (length == 0 || length >= 32768) {
    if (failure) *failure = ErrorText(error);
    return false;
  }
  name.assign(buffer, length);
  CharUpperBuffW(name.data(), DWORD(name.size()));
  return true;
}

// Mutex names are limited in length and may hold no backslash: the folder
// is named by a 64-bit FNV-1a hash of its final name.
std::wstring MutexName(const std::wstring& folder) {
  uint64_t hash = 14695981039346656037ull;
  for (wchar_t c : folder) {
    hash ^= uint16_t(c);
    hash *= 1099511628211ull;
  }
  wchar_t hex[17];
  std::swprintf(hex, 17, L"%016llx", static_cast<unsigned long long>(hash));
  return L"Global\\skyrattler-folder-" + std::wstring(hex);
}

void NoteRunEnded() {
  if (runEnded) SetEvent(runEnded);
}

BOOL WINAPI OnConsoleSignal(DWORD signal) {
  InterlockedExchange(&quitSignalled, 1);
  if (signal == CTRL_C_EVENT || signal == CTRL_BREAK_EVENT) {
    // A second interrupt ends the program the system's way.
    return InterlockedIncrement(&interrupts) == 1;
  }
  // The console is closing or the session ending: the process ends when
  // this returns, so it returns once the game has saved and exited.
  WaitForSingleObject(runEnded, kSaveWithinMs);
  return TRUE;
}

// A program with a window is told of the session's end by messages sent to
// its windows, not by a console signal, and the system may end it as soon
// as its window has answered WM_ENDSESSION. Sent messages never pass
// through the queue where SDL's message hook looks, and SDL's window
// procedure ignores both: a hook on this thread's window procedures sees
// them first, and saves before the window answers.
void (*sessionEndHandler)() = nullptr;
HHOOK windowProcedureHook = nullptr;

LRESULT CALLBACK OnSentMessage(int code, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent) {
    // The question (WM_QUERYENDSESSION) may still be answered no by
    // another program; only the end itself closes the game.
    if (sent->message == WM_ENDSESSION && sent->wParam) {
      InterlockedExchange(&quitSignalled, 1);
      // Once: a second session end in the same run has nothing new to save.
      void (*handler)() = sessionEndHandler;
      sessionEndHandler = nullptr;
      if (handler) handler();
    }
  }
  return CallNextHookEx(windowProcedureHook, code, wParam, lParam);
}

}  // namespace

FolderLock LockProgramFolder(const std::string& folder, std::string* failure) {
  std::wstring name;
  if (!FinalFolderName(folder, name, failure)) return FolderLock::Unavailable;
  HANDLE mutex = CreateMutexW(nullptr, TRUE, MutexName(name).c_str());
  DWORD error = GetLastError();
  // Another user's game holds a mutex this user may not open.
  if (!mutex && error == ERROR_ACCESS_DENIED) return FolderLock::InUse;
  if (!mutex) {
    if (failure) *failure = ErrorText(error);
    return FolderLock::Unavailable;
  }
  if (error == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return FolderLock::InUse;
  }
  // Kept open for the whole run; the system closes it however the run ends.
  if (folderMutex) CloseHandle(folderMutex);
  folderMutex = mutex;
  return FolderLock::Taken;
}

void CatchQuitSignals() {
  if (!runEnded) {
    runEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atexit(NoteRunEnded);
  }
  SetConsoleCtrlHandler(OnConsoleSignal, TRUE);
  if (!windowProcedureHook)
    windowProcedureHook = SetWindowsHookExW(WH_CALLWNDPROC, OnSentMessage, nullptr, GetCurrentThreadId());
}

bool QuitSignalled() { return quitSignalled != 0; }

void SetSessionEndHandler(void (*handler)()) { sessionEndHandler = handler; }

// A Windows message box runs in the game's own process and no child holds
// the folder's mutex: there is no child to close or to end with the game.
void ShowingMessageBox(bool) {}
