// Writes the sample mission packs: files of four 128-byte records (name,
// author, comments as length-prefixed texts, then the completed mark).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct SamplePack {
  const char* FileName;
  const char* Name;
  const char* Author;
  const char* Comments;
  int16_t Completed;
};

// One finished pack (it shows the star), one without author or comments,
// and one typed on Windows, with its code page's curly quote, euro sign and
// dash, so every look of the chooser can be seen.
const SamplePack kPacks[] = {
    {"harvest.srm", "Harvest Patrol", "Sprocket", "Clear the wheat fields by dusk.", 0},
    {"frostbite.srm", "Mudlark\x92s \x80" "100 Run", "Mudlark", "Snow, short days \x96 thin fuel.", 1},
    {"nightshift.srm", "Night Shift", "", "", 0},
};

constexpr size_t kRecordSize = 128;

void PutShort(std::vector<char>& file, size_t offset, int16_t value) {
  file[offset] = static_cast<char>(value & 0xFF);
  file[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutText(std::vector<char>& file, size_t record, const std::string& text) {
  size_t offset = record * kRecordSize;
  size_t length = text.size() < kRecordSize - 2 ? text.size() : kRecordSize - 2;
  PutShort(file, offset, static_cast<int16_t>(length));
  text.copy(&file[offset + 2], length);
}

bool WritePack(const std::filesystem::path& folder, const SamplePack& pack) {
  std::vector<char> file(4 * kRecordSize, 0);
  PutText(file, 0, pack.Name);
  PutText(file, 1, pack.Author);
  PutText(file, 2, pack.Comments);
  PutShort(file, 3 * kRecordSize, pack.Completed);
  std::ofstream out(folder / pack.FileName, std::ios::binary | std::ios::trunc);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: samplepacks FOLDER\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "samplepacks: cannot create %s: %s\n", argv[1], error.message().c_str());
    return 1;
  }
  for (const SamplePack& pack : kPacks) {
    if (!WritePack(folder, pack)) {
      std::fprintf(stderr, "samplepacks: cannot write %s\n", (folder / pack.FileName).string().c_str());
      return 1;
    }
  }
  return 0;
}
