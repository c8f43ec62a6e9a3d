// The two resource archives beside the program, unpacked at start-up.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

// Marks an archive as made for this game; the packer writes the same value.
inline constexpr int32_t ArchiveKey = 0x51504B31;  // "1KPQ" read little-endian

#pragma pack(push, 1)
struct ArchiveHeader {
  int16_t MemberCount;
  int32_t TotalLength;
  int32_t Key;
};
struct ArchiveEntry {
  int32_t Length;
  int32_t Position;  // counted from 1
  char Name[64];
};
#pragma pack(pop)
static_assert(sizeof(ArchiveHeader) == 10 && sizeof(ArchiveEntry) == 72);

// A member name the game will write into its folder: a plain file name
// (1 to 63 bytes, as the packer writes it, or 64 from a full name field) with
// no folder part and no drive, and not "." or "..", so an archive can never
// place a file outside the program folder. Dots inside a name ("v1..2.bmp")
// are only part of the name.
inline bool IsSafeMemberName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  if (name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

// The kinds of file the loaders read and the clean-up deletes again:
// pictures, icons, console.png, wave files and the logo tune. An archive
// member of any other kind (a high-score file, an archive, a mission pack)
// is never written.
inline bool IsUnpackedKind(const std::string& name) {
  if (name.size() < 4) return false;
  for (const char* kind : {".bmp", ".wav", ".ico", ".png", ".mp3"}) {
    bool same = true;
    for (size_t i = 0; i < 4; ++i)
      same = same && std::tolower(static_cast<unsigned char>(name[name.size() - 4 + i])) == kind[i];
    if (same) return true;
  }
  return false;
}

void ExtractBRF(std::string archivePath, std::string targetFolder, int32_t key);
// Start-up, before unpacking: the temporaries of members that a run cut off
// while unpacking left in folder.
void RemoveLeftoverUnpacking(const std::string& folder);
// Set by ExtractBRF when an archive could not be unpacked (its message
// named it). Without the pictures the game cannot show anything, so
// start-up ends there instead of failing again over a missing picture.
inline bool ArchiveFailed = false;
void DeleteExtractedFiles(int16_t mode);

// The files this run has extracted (full paths); DeleteExtractedFiles only
// ever deletes these.
inline std::vector<std::string> ExtractedFiles;
// Removes every file this run extracted and has not deleted yet, of all
// kinds at once: the fatal path leaves the folder as the run found it.
void DeleteAllExtractedFiles();
