// The two resource archives beside the program, unpacked at start-up.
#pragma once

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
// no folder part, no drive and no parent reference, so an archive can never
// place a file outside the program folder.
inline bool IsSafeMemberName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  if (name == "." || name.find("..") != std::string::npos) return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  }
  return true;
}

void ExtractBRF(std::string archivePath, std::string targetFolder, int32_t key);
void DeleteExtractedFiles(int16_t mode);

// The files this run has extracted (full paths); DeleteExtractedFiles only
// ever deletes these.
inline std::vector<std::string> ExtractedFiles;
