// Small helpers shared by the test programs: temporary folders, files, and
// running the game executable headless.
#pragma once

#include <string>
#include <vector>

// A fresh empty folder under the system's temporary folder (with trailing '/').
std::string MakeTempFolder(const std::string& name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool PathExists(const std::string& path);
// File names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);

// Copies the game's built archives ("graphics.qpk", "sound.qpk") into folder;
// false when the build has not made them.
bool CopyGameArchives(const std::string& folder);

// A full disk in miniature for as long as it lives: this process cannot
// make any file longer than bytes (writes beyond fail as on a full disk).
struct FileSizeLimit {
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  unsigned long Saved;
};

struct GameRun {
  int ExitCode = -1;
  std::string Stdout;
  std::string Stderr;
};
// Runs the built game with "--headless --data-dir folder" and the given
// extra arguments; waits for it to end.
GameRun RunGame(const std::string& folder, const std::vector<std::string>& args);
