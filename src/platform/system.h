// The operating-system services the game asks for: the millisecond clock,
// pauses, the mouse cursor, message boxes, the program folder and its files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Chosen once at start-up. A virtual clock step of 0 means the real clock;
// an empty data folder means the folder that holds the executable.
void ConfigureSystem(const std::string& dataFolder, uint32_t virtualClockStep, bool headless);

bool UsesVirtualClock();

uint32_t GetTickCount();
// A replay stands between the game and its clock: while a tap is set, every
// reading GetTickCount gives passes through it, so a recorder can note it
// and a player can hand back the recorded one in its place.
void SetClockTap(uint32_t (*tap)(uint32_t reading));
// The same clock, never tapped: for the platform's own book-keeping (how
// long a key has waited), which is no reading of the game's.
uint32_t DeviceTickCount();
// Seconds since 1970 by the system's calendar clock, for naming files and
// dating replays; a run with a fixed date (the harness, --date) reads that
// date instead, so that the same keys give the same files.
int64_t CalendarSeconds();
void FixCalendar(int64_t seconds);
void Sleep(uint32_t milliseconds);
// Called once per presented frame: the virtual clock moves on by its step.
void AdvanceVirtualClock();

void ShowCursor(bool visible);

enum class MessageIcon { Information, Critical };
// Always written to stderr as "TITLE: TEXT" (one line), so the text is never
// lost; on a desktop also shown as a modal box when the system can show one.
void MessageBox(const std::string& text, const std::string& title, MessageIcon icon);
// A box's text on one line, its line breaks as blanks.
std::string MessageLine(const std::string& text);

// The folder the game reads and writes, with a trailing '/'.
std::string ProgramFolder();
// The game's own copy of it, taken once at start-up (PrepareFramework), by
// which every file of the game is named.
inline std::string AppFolder;

// The game's files are plain files in the program folder. Every service
// below works on the folder entry itself: a link is never followed, a
// folder, FIFO or device is never opened for its contents, and nothing
// blocks. Where a caller passes failure, it receives the reason in words
// ("No space left on device", "is a link, not a file").

// True for a regular file (not a link to one).
bool FileExists(const std::string& path);
// True when anything at all stands at path: file, link, folder, FIFO.
bool EntryExists(const std::string& path);
// Removes the entry itself (a link, not what it points to); never a folder.
bool DeleteFile(const std::string& path);
// The whole of a regular file's bytes; false for a missing or unreadable
// file, a link, a folder, a FIFO or a device, and for a file of more than
// mostBytes, which is refused by its size before anything is read (each
// kind of file has its own limit, far above what a real one needs).
bool ReadFileContents(const std::string& path, std::string& bytes, size_t mostBytes,
                      std::string* failure = nullptr);
// The same for a file the player named on the command line: a link there is
// the player's own and is followed, but the end must still be a regular file.
bool ReadChosenFile(const std::string& path, std::string& bytes, size_t mostBytes, std::string* failure = nullptr);
// The first count bytes of a regular file (all of a shorter one), for files
// of which the game uses only the start, whatever their size.
bool ReadFileStart(const std::string& path, std::string& bytes, size_t count, std::string* failure = nullptr);
// The size of the regular file at path (not through a link); false for
// anything else.
bool RegularFileSize(const std::string& path, int64_t& size);
// The one way the game creates or replaces a file it keeps: the bytes go to a
// new, uniquely named temporary beside path (created exclusively, so no
// entry already standing there can redirect it), are flushed to the disk and
// renamed over path, and the folder is flushed too, so a power cut keeps
// either the old file or the new one whole. Whatever stood at path (a
// file, a link, a FIFO) is replaced, never written through; on any failure
// the old entry stays as it was and the temporary is removed.
bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* failure = nullptr);
// Removes the temporaries that a run cut off in the middle of replacing path
// (a power cut, a kill) left beside it: exactly the names ReplaceFileContents
// gives them, and only those of processes no longer running.
void RemoveLeftoverTemporaries(const std::string& path);
// The same for every file of the folder whose name ends with one of the
// extensions (".bmp"): the temporaries of files written there by a run cut
// off while unpacking.
void RemoveLeftoverTemporariesOf(const std::string& folder, const std::vector<std::string>& extensions);
// Whether every name the game makes in folder (its longest file names and
// their temporaries) stays within the system's limit on a path's length.
bool FolderPathFits(const std::string& folder, std::string* failure = nullptr);
// ReplaceFileContents without the flushes, for files the game deletes again
// within seconds (the unpacked pictures and sounds).
bool WriteScratchFile(const std::string& path, const std::string& bytes, std::string* failure = nullptr);
// Appends bytes to the file at path, creating it when missing. Refuses a
// link, a special file, and a file with a second name elsewhere (a hard link).
bool AppendToFile(const std::string& path, const std::string& bytes, std::string* failure = nullptr);
// Whether the game may create files in folder (false on a read-only folder
// or file system), without writing anything there.
// Makes the folder at path unless a folder stands there already.
bool MakeFolder(const std::string& path, std::string* failure = nullptr);
bool FolderWritable(const std::string& folder, std::string* failure = nullptr);
// Names (not paths) of the regular files in folder matching a '*'/'?'
// pattern, case-insensitively, sorted so that every run sees the same order.
// Links and special files are not listed.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern);
bool MatchesWildcard(const std::string& name, const std::string& pattern);
