// Mission pack files "*.srm" beside the program: the start-up scan and the
// header of the pack the front end's chooser shows.
#include "world/missions.h"

#include <vector>

#include "log/log.h"
#include "platform/events.h"
#include "platform/system.h"

namespace {

constexpr size_t kRecordSize = 128;
constexpr size_t kMaxTextLength = kRecordSize - 2;
constexpr size_t kHeaderBytes = kMissionPackBytes;
static_assert(kHeaderBytes == 3 * kRecordSize + 2, "record 4 ends where the pack's read ends");

int16_t ReadShort(const uint8_t* data, size_t offset) {
  return static_cast<int16_t>(data[offset] | (data[offset + 1] << 8));
}

// A length-prefixed text of one record. A length below 0 or beyond the
// record is cut to the 126 bytes the record holds; a text that the file
// ends inside of cannot be read and stays empty.
std::string ReadRecordText(const uint8_t* data, size_t size, size_t offset) {
  if (offset + 2 > size) return "";
  int16_t length = ReadShort(data, offset);
  size_t count = length < 0 || static_cast<size_t>(length) > kMaxTextLength ? kMaxTextLength
                                                                            : static_cast<size_t>(length);
  if (offset + 2 + count > size) return "";
  // Single-byte text, kept byte for byte as every text of the game.
  return std::string(reinterpret_cast<const char*>(data + offset + 2), count);
}

// Read by the game's file service: a link or a FIFO put in the pack's place
// since start-up reads as a pack that cannot be opened. Only the records
// are read, however large the file is.
std::vector<uint8_t> ReadPackHeader(const std::string& path) {
  std::string file;
  if (!ReadFileStart(path, file, kHeaderBytes)) return {};
  return std::vector<uint8_t>(file.begin(), file.end());
}

}  // namespace

void LoadMissionPacks() {
  for (std::string& name : PackFiles) name.clear();
  PackCount = 0;
  std::vector<std::string> found = ListFiles(AppFolder, "*.srm");
  size_t next = 0;
  std::string name = found.empty() ? "" : found[next++];
  WriteConsole(" ", 1);
  WriteConsole("Loading Missions...", 2);
  int32_t i = 0;
  do {
    WriteConsole(name, 1);
    // Names beyond the 255th are echoed but not kept.
    if (i < 255) {
      if (!name.empty()) {
        PackFiles[i] = name;
        PackCount = static_cast<int16_t>(PackCount + 1);
      }
      ++i;
    }
    name = next < found.size() ? found[next++] : "";
    ProcessWindowEvents();
  } while (!name.empty());
}

void ReadPackRecords(const uint8_t* data, size_t size) {
  PackName = ReadRecordText(data, size, 0);
  PackAuthor = ReadRecordText(data, size, kRecordSize);
  PackComments = ReadRecordText(data, size, 2 * kRecordSize);
  PackCompleted = 3 * kRecordSize + 2 <= size ? ReadShort(data, 3 * kRecordSize) : 0;
}

std::string PackTitle(const std::string& bytes) {
  return ReadRecordText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0);
}

// A pack removed or locked since start-up shows empty texts and 0.
void LoadPackInfo() {
  std::vector<uint8_t> bytes;
  if (PackIndex >= 0 && PackIndex <= 255 && !PackFiles[PackIndex].empty())
    bytes = ReadPackHeader(AppFolder + PackFiles[PackIndex]);
  ReadPackRecords(bytes.data(), bytes.size());
}

bool NextPackExists() {
  return PackIndex >= 0 && PackIndex < 255 && !PackFiles[PackIndex + 1].empty();
}
