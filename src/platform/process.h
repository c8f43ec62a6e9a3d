// The game as one process among others: one running game per folder, and
// the system's termination signals taken as the player's close request.
#pragma once

#include <string>

enum class FolderLock { Taken, InUse, Unavailable };
// Locks folder for this process until it ends. InUse: another running game
// holds it. Unavailable: the folder cannot be locked at all (a file system
// without locks), failure says why. The system drops the lock when the
// process dies, however it dies, so a crash never leaves the folder locked;
// nothing is written into the folder for it.
FolderLock LockProgramFolder(const std::string& folder, std::string* failure = nullptr);

// From here on no signal that would end the program by default (SIGTERM,
// SIGINT, SIGHUP, SIGQUIT, SIGPIPE, the user signals...) ends it at once:
// it is remembered, and the window's event handling turns it into a close
// request, so the game saves and tidies up at the end of that pass. A
// second signal of the same kind ends the program the system's way (a
// second closed pipe only fails its write). Signals ignored at the start
// stay ignored.
void CatchQuitSignals();
bool QuitSignalled();

// The system ends the session (log-off, shut-down) and may end the program
// the moment it has been told so, with no further pass: the handler saves
// at once, in the middle of a pass, and the close request follows as for
// any signal. Only Windows tells a program with a window of such a moment;
// elsewhere the session's end comes as a termination signal.
void SetSessionEndHandler(void (*handler)());

// Around a message box: a box that runs in a child process closes on a
// quit signal and dies with the game. No child of the game, box or not,
// keeps the folder's lock.
void ShowingMessageBox(bool showing);
