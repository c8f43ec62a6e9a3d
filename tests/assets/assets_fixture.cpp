// Archive, BMP and WAV readers for the asset tests.
#include "assets_fixture.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "program/archive.h"
#include "test_support.h"

namespace {
// Unpacks an archive into a map from member name to bytes, decodes pictures and sounds from such
// bytes, and runs a program while capturing its error output. Archive faults are reported as test
// failures, while the decoders just return what they have, so their callers must check the result.
// The two little-endian readers test no bounds; each decoder checks the size before calling them.
uint32_t U32(const std::string& b, size_t p) {
  uint32_t v = 0;
  // The unsigned cast keeps bytes above 127 from sign-extending over the others. Bytes 1, 2, 0, 0
  // give 513.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[p + i]);
  return v;
}
uint16_t U16(const std::string& b, size_t p) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[p]) | static_cast<uint8_t>(b[p + 1]) << 8);
}
}  // namespace

std::map<std::string, std::string> ReadArchive(const std::string& path) {
  std::map<std::string, std::string> members;
  std::string bytes = ReadFile(path);
  EXPECT_GE(bytes.size(), sizeof(ArchiveHeader)) << path << " is missing or too short";
  // EXPECT_GE records a failure but carries on, so this return is what keeps the copy below inside
  // the bytes.
  if (bytes.size() < sizeof(ArchiveHeader)) return members;
  ArchiveHeader header;
  std::memcpy(&header, bytes.data(), sizeof header);
  EXPECT_EQ(header.TotalLength, static_cast<int32_t>(bytes.size())) << path;
  EXPECT_EQ(header.Key, ArchiveKey) << path;
  EXPECT_GE(header.MemberCount, 1) << path;
  for (int i = 0; i < header.MemberCount; ++i) {
    size_t at = sizeof(ArchiveHeader) + static_cast<size_t>(i) * sizeof(ArchiveEntry);
    if (at + sizeof(ArchiveEntry) > bytes.size()) {
      ADD_FAILURE() << path << ": member table runs past the end";
      return {};
    }
    ArchiveEntry entry;
    std::memcpy(&entry, bytes.data() + at, sizeof entry);
    // A name that fills its whole field has no terminator, hence the bounded length.
    std::string name(entry.Name, strnlen(entry.Name, sizeof entry.Name));
    EXPECT_TRUE(IsSafeMemberName(name)) << path << ": member name '" << name << "'";
    // Positions count from 1: a member at position 1 starts at byte 0.
    bool inside = entry.Length > 0 && entry.Position >= 1 &&
                  static_cast<size_t>(entry.Position) - 1 + entry.Length <= bytes.size();
    EXPECT_TRUE(inside) << path << ": member " << name << " lies outside the archive";
    EXPECT_EQ(members.count(name), 0u) << path << ": member " << name << " packed twice";
    if (inside) members[name] = bytes.substr(entry.Position - 1, entry.Length);
  }
  return members;
}

const std::map<std::string, std::string>& GraphicsMembers() {
  // Read once, on the first call, so archive failures show up in the test that asks first.
  static const auto members = ReadArchive(BuildDir + "/graphics.qpk");
  return members;
}

const std::map<std::string, std::string>& SoundMembers() {
  static const auto members = ReadArchive(BuildDir + "/sound.qpk");
  return members;
}

Picture DecodeBmp(const std::string& b) {
  Picture pic;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || U16(b, 28) != 24 || U32(b, 30) != 0) return pic;
  int w = static_cast<int>(U32(b, 18)), h = static_cast<int>(U32(b, 22));
  // Rows are padded to four bytes: a width of 5 needs 15 and takes 16.
  size_t offset = U32(b, 10), stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  if (w <= 0 || h <= 0 || offset + stride * h > b.size()) return pic;
  pic.W = w, pic.H = h;
  pic.Rgb.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t p = offset + (h - 1 - y) * stride + x * 3;  // rows are stored bottom-up
      pic.Rgb[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(b[p + 2]) << 16 | static_cast<uint8_t>(b[p + 1]) << 8 |
                                                static_cast<uint8_t>(b[p]);
    }
  return pic;
}

Sound DecodeWav(const std::string& b) {
  Sound s;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return s;
  for (size_t p = 12; p + 8 <= b.size();) {
    size_t size = U32(b, p + 4);
    // A chunk claiming more than the file holds ends the walk, keeping what was read before it.
    if (p + 8 + size > b.size()) break;
    if (b.compare(p, 4, "fmt ") == 0 && size >= 16) {
      s.Format = U16(b, p + 8), s.Channels = U16(b, p + 10), s.Rate = static_cast<int>(U32(b, p + 12));
      s.Bits = U16(b, p + 22);
    } else if (b.compare(p, 4, "data") == 0) {
      for (size_t i = 0; i + 1 < size; i += 2) s.Samples.push_back(static_cast<int16_t>(U16(b, p + 8 + i)));
    }
    // Chunks start on even offsets: a size of 5 advances 14, with 8 for the chunk header and 1 for
    // padding.
    p += 8 + size + (size & 1);
  }
  return s;
}

int RunProgram(const std::vector<std::string>& argv, std::string* errors) {
  std::string errFile = MakeTempFolder("run-errors") + "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  // The pointers borrow argv's strings, which outlive the call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int status = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (errors) *errors = ReadFile(errFile);
  // A failed start leaves status at -1, which does not count as a normal exit, so it returns -1
  // just as death by a signal does.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
