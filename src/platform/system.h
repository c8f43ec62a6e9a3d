// The operating-system services the game asks for: the millisecond clock,
// pauses, the mouse cursor, message boxes, the program folder and its files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Chosen once at start-up. A virtual clock step of 0 means the real clock;
// an empty data folder means the folder that holds the executable.
void ConfigureSystem(const std::string& dataFolder, uint32_t virtualClockStep, bool headless);

bool IsHeadless();
bool UsesVirtualClock();

uint32_t GetTickCount();
void Sleep(uint32_t milliseconds);
// Called once per presented frame: the virtual clock moves on by its step.
void AdvanceVirtualClock();

void ShowCursor(bool visible);

enum class MessageIcon { Information, Critical };
// Modal on a desktop; in headless runs written to stderr as "TITLE: TEXT".
void MessageBox(const std::string& text, const std::string& title, MessageIcon icon);

// The folder the game reads and writes, with a trailing '/'.
std::string ProgramFolder();

bool FileExists(const std::string& path);
bool DeleteFile(const std::string& path);
// The whole of a file's bytes; false when it cannot be opened or read.
bool ReadFileContents(const std::string& path, std::string& bytes);
// Writes bytes to a temporary file beside path, flushes it to the disk and
// renames it over path; on any failure the old file stays as it was.
bool ReplaceFileContents(const std::string& path, const std::string& bytes);
// Names (not paths) of the regular files in folder matching a '*'/'?'
// pattern, case-insensitively, sorted so that every run sees the same order.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern);
bool MatchesWildcard(const std::string& name, const std::string& pattern);
