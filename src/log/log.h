// The message path (console history and "debug.txt") and the fatal error path.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/system.h"

// Console history: 61 lines, 60 the newest position (always left empty).
inline std::string ConsoleLines[61];

// An error raised by a routine of the game: the number, description and
// source that ReportError writes into the log.
struct GameError : std::runtime_error {
  GameError(int32_t number, const std::string& description, const std::string& source = "Skyrattler")
      : std::runtime_error(description), Number(number), Source(source) {}
  int32_t Number;
  std::string Source;
};

// Numbers for errors that are not display errors (the usual runtime codes).
constexpr int32_t kErrFileNotFound = 53;
constexpr int32_t kErrPathFileAccess = 75;
constexpr int32_t kErrDivisionByZero = 11;
constexpr int32_t kErrTypeMismatch = 13;
constexpr int32_t kErrInvalidProcedureCall = 5;
constexpr int32_t kErrObjectNotSet = 91;

void PrepareFramework();
void WriteConsole(const std::string& text, int16_t lineCount);
void WriteLog(const std::string& text, int16_t lineCount);
// WriteConsole for messages about the game's own files failing (a full
// disk, say): a log that cannot be written is then not a fatal error, and
// the result says whether the line reached the log.
bool TryWriteConsole(const std::string& text, int16_t lineCount);
std::string D3DErrorText(int32_t code);

// A message box whose text also goes to stderr and into the console
// history and the log, whether or not the box could be shown. Boxes shown
// before PrepareFramework has started the log are held and written after
// its header. A log that cannot be written is not an error here: the text
// is on stderr already.
void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon);

// Call only while handling an exception (inside a catch block): writes the
// three-line error block (also to stderr), releases the framework and ends
// the program.
[[noreturn]] void ReportError(const std::string& tag);

// Releasing the framework (display, sound and input) and removing the files
// this run unpacked is the shell's work; the start-up hands that routine
// over here, so that the fatal paths of every module can still release
// everything and leave the folder as they found it (the log stays).
void SetFrameworkShutdown(void (*shutdown)());
// Runs the routine handed over; nothing happens before one was handed over.
void ReleaseFrameworkForError();

// The text lines of the log header written by PrepareFramework.
inline constexpr const char* kVersionText = "1.0";
inline constexpr const char* kMakerCredit = "A Tinroof Hangar production - programming, art and sound by the Skyrattler crew";
inline constexpr const char* kMakerWebsite = "www.tinroofhangar.example";
