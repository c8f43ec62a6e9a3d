// The resource archives: unpacking "graphics.qpk" and "sound.qpk" into the
// program folder at start-up, and deleting the unpacked files once loaded.
#include "program/archive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <system_error>
#include <vector>

#include "log/log.h"
#include "platform/events.h"
#include "platform/file_limits.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace {

const std::string kDecodeText = "Unable to decode binary file.";

// Any reason to stop with the decode message; thrown inside ExtractBRF only.
struct DecodeFailure {};

// After the message's own text: which file, and what the player can do.
std::string WhatToDo(const std::string& archivePath) {
  return "\r\n" + archivePath +
         " is missing or damaged. Copy graphics.qpk and sound.qpk of the game into that folder again, or "
         "reinstall the game.";
}

// The game runs on systems whose separator is '/', but callers may still
// build paths the old way with '\'.
std::string WithForwardSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string NormalPath(const std::string& path) {
  return FilePath(path).lexically_normal().string();
}

int32_t LittleInt32(const unsigned char* bytes) {
  uint32_t v = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
  return static_cast<int32_t>(v);
}

ArchiveHeader ParseHeader(const unsigned char* bytes) {
  ArchiveHeader header;
  header.MemberCount = static_cast<int16_t>(uint16_t(bytes[0]) | uint16_t(bytes[1]) << 8);
  header.TotalLength = LittleInt32(bytes + 2);
  header.Key = LittleInt32(bytes + 6);
  return header;
}

ArchiveEntry ParseEntry(const unsigned char* bytes) {
  ArchiveEntry entry;
  entry.Length = LittleInt32(bytes);
  entry.Position = LittleInt32(bytes + 4);
  std::memcpy(entry.Name, bytes + 8, sizeof(entry.Name));
  return entry;
}

// The name ends at the first zero byte (or fills all 64 bytes); trailing
// spaces are padding.
std::string EntryName(const ArchiveEntry& entry) {
  std::string name(entry.Name, strnlen(entry.Name, sizeof(entry.Name)));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// The archive is read whole, through the game's file service: a link, a
// folder or a FIFO in its place is never followed or waited on.
const unsigned char* Bytes(const std::string& archive, int64_t offset) {
  return reinterpret_cast<const unsigned char*>(archive.data()) + offset;
}

// The member goes in as a new file renamed into place, so nothing standing
// at its name (a link, a second name of an outside file, a FIFO) can send
// its bytes anywhere else.
void WriteMember(const std::string& archive, const ArchiveEntry& entry, const std::string& path) {
  if (!WriteScratchFile(path, archive.substr(size_t(entry.Position) - 1, size_t(entry.Length)))) throw DecodeFailure{};
  std::string normal = NormalPath(path);
  if (std::find(ExtractedFiles.begin(), ExtractedFiles.end(), normal) == ExtractedFiles.end())
    ExtractedFiles.push_back(normal);
}

// The packer lays members end to end; two members sharing bytes only come
// from a crafted archive (one region written hundreds of times over until
// the disk is full). Regions holds the members taken so far, start to end.
bool OverlapsEarlierMember(std::map<int64_t, int64_t>& regions, int64_t start, int64_t end) {
  auto next = regions.lower_bound(start);
  if (next != regions.end() && next->first < end) return true;
  if (next != regions.begin() && std::prev(next)->second > start) return true;
  regions[start] = end;
  return false;
}

// A member that would overwrite the very archive being read would destroy
// it halfway through.
bool IsArchiveItself(const std::string& path, const std::string& archivePath) {
  std::error_code ec;
  return std::filesystem::equivalent(FilePath(path), FilePath(archivePath), ec) && !ec;
}

void ExtractMembers(const std::string& archive, int16_t count, const std::string& folder,
                    const std::string& archivePath) {
  int64_t fileLength = int64_t(archive.size());
  int64_t tableEnd = int64_t(sizeof(ArchiveHeader)) + int64_t(sizeof(ArchiveEntry)) * count;
  if (tableEnd > fileLength) throw DecodeFailure{};
  std::map<int64_t, int64_t> regions;
  for (int16_t i = 0; i < count; ++i) {
    ArchiveEntry entry = ParseEntry(Bytes(archive, int64_t(sizeof(ArchiveHeader) + sizeof(ArchiveEntry) * size_t(i))));
    if (entry.Length <= 0 || entry.Position < 1) throw DecodeFailure{};
    int64_t start = int64_t(entry.Position) - 1, end = start + entry.Length;
    if (end > fileLength) throw DecodeFailure{};
    std::string name = EntryName(entry);
    if (!IsSafeMemberName(name) || !IsUnpackedKind(name) || IsArchiveItself(folder + name, archivePath))
      throw DecodeFailure{};
    if (OverlapsEarlierMember(regions, start, end)) throw DecodeFailure{};
    WriteMember(archive, entry, folder + name);
  }
}

// The length and key checks need only the header and the file's size, so an
// archive of any size that fails them is refused without being read; one
// that passes is read whole, up to an archive's limit.
void ExtractChecked(const std::string& archivePath, const std::string& folder, int32_t key) {
  std::string start;
  int64_t size = 0;
  if (!ReadFileStart(archivePath, start, sizeof(ArchiveHeader)) || !RegularFileSize(archivePath, size))
    throw DecodeFailure{};
  if (start.size() < sizeof(ArchiveHeader) || size != ParseHeader(Bytes(start, 0)).TotalLength) {
    ShowMessage(std::string("This is not a valid file format.") + char(13) + "The file will not be extracted." +
                    WhatToDo(archivePath),
                "Invalid File Format", MessageIcon::Critical);
    ArchiveFailed = true;
    return;
  }
  ArchiveHeader header = ParseHeader(Bytes(start, 0));
  if (key != header.Key) {
    ShowMessage("The file's key does not match the key provided by the program." + WhatToDo(archivePath),
                "Invalid Key...", MessageIcon::Critical);
    ArchiveFailed = true;
    return;
  }
  std::string archive, why;
  if (!ReadFileContents(archivePath, archive, kMostArchiveBytes, &why)) {
    if (uint64_t(size) > kMostArchiveBytes) std::fprintf(stderr, "skyrattler: %s %s\n", archivePath.c_str(), why.c_str());
    throw DecodeFailure{};
  }
  // Changed since its header was read: not the archive that was checked.
  if (archive.compare(0, start.size(), start) != 0 || int64_t(archive.size()) != header.TotalLength)
    throw DecodeFailure{};
  if (header.MemberCount <= 0) throw DecodeFailure{};
  ExtractMembers(archive, header.MemberCount, folder, archivePath);
}

}  // namespace

void ExtractBRF(std::string archivePath, std::string targetFolder, int32_t key) {
  targetFolder = WithForwardSlashes(targetFolder);
  if (targetFolder.empty() || targetFolder.back() != '/') targetFolder += '/';
  archivePath = WithForwardSlashes(archivePath);
  try {
    ExtractChecked(archivePath, targetFolder, key);
  } catch (...) {
    ShowMessage(kDecodeText + WhatToDo(archivePath), "Error", MessageIcon::Critical);
    ArchiveFailed = true;
  }
}

void RemoveLeftoverUnpacking(const std::string& folder) {
  RemoveLeftoverTemporariesOf(folder, {".bmp", ".wav", ".ico", ".png", ".mp3"});
}

void DeleteExtractedFiles(int16_t mode) {
  // Together the two modes cover every kind IsUnpackedKind lets through.
  static const std::vector<std::string> kAfterLoading = {"*.bmp", "*.wav", "*.ico", "*.png"};
  static const std::vector<std::string> kAtExit = {"*.mp3"};
  const std::vector<std::string>* patterns = mode == 1 ? &kAfterLoading : mode == 2 ? &kAtExit : nullptr;
  if (patterns == nullptr) return;
  std::string folder = ProgramFolder();
  for (const std::string& pattern : *patterns) {
    for (const std::string& name : ListFiles(folder, pattern)) {
      // Files of these types that the player keeps in the folder are not ours
      // to delete: only what this run unpacked goes.
      auto ours = std::find(ExtractedFiles.begin(), ExtractedFiles.end(), NormalPath(folder + name));
      if (ours == ExtractedFiles.end()) continue;
      DeleteFile(*ours);
      ExtractedFiles.erase(ours);
      ProcessWindowEvents();
    }
  }
}

void DeleteAllExtractedFiles() {
  for (const std::string& path : ExtractedFiles) DeleteFile(path);
  ExtractedFiles.clear();
}
