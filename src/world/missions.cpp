// Mission pack files "*.srm" beside the program: the start-up scan and the
// header of the pack the front end's chooser shows.
#include "world/missions.h"

#include <fstream>
#include <vector>

#include "log/log.h"
#include "platform/events.h"
#include "platform/system.h"

namespace {

constexpr size_t kRecordSize = 128;
constexpr size_t kMaxTextLength = kRecordSize - 2;
// Record 4 ends here; nothing after it is read.
constexpr size_t kHeaderBytes = 3 * kRecordSize + 2;

int16_t ReadShort(const uint8_t* data, size_t offset) {
  return static_cast<int16_t>(data[offset] | (data[offset + 1] << 8));
}

// Pack texts are single-byte Windows-1252; the game's strings are UTF-8.
void AppendWindows1252(std::string& out, uint8_t byte) {
  static const char16_t kHigh[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  char32_t code = byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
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
  std::string text;
  for (size_t i = 0; i < count; ++i) AppendWindows1252(text, data[offset + 2 + i]);
  return text;
}

std::vector<uint8_t> ReadPackHeader(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::ifstream file(path, std::ios::binary);
  if (!file) return bytes;
  bytes.resize(kHeaderBytes);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(file.bad() ? 0 : static_cast<size_t>(file.gcount()));
  return bytes;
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
