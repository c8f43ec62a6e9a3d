// qpkpack: packs loose files into one of the game's resource archives
// ("graphics.qpk", "sound.qpk") so that the game's extractor accepts it.
// Usage: qpkpack OUTPUT.qpk INPUT_FILE...
// Members keep the order of the command line; the output depends only on
// the inputs, so rebuilding the assets gives the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "program/archive.h"

namespace {

// Pack drives the run: ReadMember loads and checks each input, BuildArchive lays out header, entry
// table and contents in one memory buffer, and WriteArchive puts that buffer on disk. Nothing is
// written until all inputs have passed, so a bad argument leaves an existing archive as it was.
struct Member {
  std::string Name;
  std::vector<char> Bytes;
};

bool Fail(const std::string& message) {
  std::fprintf(stderr, "qpkpack: %s\n", message.c_str());
  return false;
}

bool ReadMember(const std::string& path, Member& member) {
  member.Name = std::filesystem::path(path).filename().string();
  // BuildArchive copies the name into a zeroed 64-byte field without checking its length, so this
  // limit protects that copy and leaves at least one terminating zero.
  if (member.Name.size() > 63) return Fail("name longer than 63 bytes: " + member.Name);
  if (!IsSafeMemberName(member.Name) || !IsUnpackedKind(member.Name) || member.Name.back() == ' ')
    return Fail("name the game would not extract: \"" + member.Name + "\"");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return Fail("not a readable file: " + path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read " + path);
  member.Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return Fail("cannot read " + path);
  if (member.Bytes.empty()) return Fail("empty file (an archive member needs at least one byte): " + path);
  return true;
}

template <typename T>
void PutLittle(std::vector<char>& out, T value) {
  // Going through the unsigned type keeps the shifts on plain bits; the lowest byte goes first, so
  // an int16_t of 300 becomes 0x2C, 0x01.
  auto bits = static_cast<std::make_unsigned_t<T>>(value);
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

bool BuildArchive(const std::vector<Member>& members, std::vector<char>& out) {
  // Summed in 64 bits so that the limit check sees the true size; the narrowing casts below rely
  // on it. The struct sizes must equal what is written here: 10 bytes of header and 72 per entry.
  uint64_t total = sizeof(ArchiveHeader) + sizeof(ArchiveEntry) * members.size();
  for (const Member& m : members) total += m.Bytes.size();
  if (total > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    return Fail("archive would exceed 2147483647 bytes");
  PutLittle<int16_t>(out, static_cast<int16_t>(members.size()));
  PutLittle<int32_t>(out, static_cast<int32_t>(total));
  PutLittle<int32_t>(out, ArchiveKey);
  // Positions count from 1, not 0. Two members of 5 and 7 bytes follow 10 + 2 * 72 = 154 bytes, so
  // they get positions 155 and 160.
  uint64_t position = sizeof(ArchiveHeader) + sizeof(ArchiveEntry) * members.size() + 1;
  for (const Member& m : members) {
    PutLittle<int32_t>(out, static_cast<int32_t>(m.Bytes.size()));
    PutLittle<int32_t>(out, static_cast<int32_t>(position));
    char name[64] = {};
    std::memcpy(name, m.Name.data(), m.Name.size());
    out.insert(out.end(), name, name + 64);
    position += m.Bytes.size();
  }
  // Same order as the table, since the positions were added up that way.
  for (const Member& m : members) out.insert(out.end(), m.Bytes.begin(), m.Bytes.end());
  return true;
}

// Written beside the target and renamed over it, so a failed run never
// leaves a half-written archive where the game would find it.
bool WriteArchive(const std::string& path, const std::vector<char>& bytes) {
  std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail("cannot create " + temp);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the test below.
    out.close();
    if (!out) {
      std::filesystem::remove(temp);
      return Fail("cannot write " + temp);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return Fail("cannot replace " + path);
  }
  return true;
}

bool Pack(int argc, char** argv) {
  if (argc < 3) return Fail("usage: qpkpack OUTPUT.qpk INPUT_FILE...");
  // The header stores the count as an int16_t.
  if (argc - 2 > std::numeric_limits<int16_t>::max()) return Fail("too many members (at most 32767)");
  std::vector<Member> members(static_cast<size_t>(argc - 2));
  std::set<std::string> names;
  for (int i = 2; i < argc; ++i) {
    Member& m = members[static_cast<size_t>(i - 2)];
    if (!ReadMember(argv[i], m)) return false;
    // Folders are dropped from names, so a/x and b/x collide here.
    if (!names.insert(m.Name).second) return Fail("two inputs share the name " + m.Name);
  }
  std::vector<char> bytes;
  return BuildArchive(members, bytes) && WriteArchive(argv[1], bytes);
}

}  // namespace

int main(int argc, char** argv) { return Pack(argc, argv) ? 0 : 1; }
