// Tiny pictures written by the graphics tests, and the headless display they draw on.
#include "images_fixture.h"

#include <gtest/gtest.h>

#include "graphics/display.h"
#include "log/log.h"
#include "platform/system.h"
#include "test_support.h"

namespace {

// Low byte first, as BMP and the stored blocks of deflate want it; bits above the sixteenth are
// dropped.
void Put16(std::string& out, uint32_t v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// PNG stores its numbers high byte first, and so does the checksum that ends a zlib stream.
void Put32Big(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char c : bytes) {
    crc ^= c;
    // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial goes in only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// The length counts the data alone, while the checksum covers the type as well.
void Chunk(std::string& png, const std::string& type, const std::string& data) {
  Put32Big(png, static_cast<uint32_t>(data.size()));
  png += type + data;
  Put32Big(png, Crc32(type + data));
}

}  // namespace

std::string MakeBmp(int width, int height, const std::vector<uint32_t>& pixels) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16.
  int rowBytes = (width * 3 + 3) & ~3;
  std::string out = "BM";
  // The pixels start after 14 bytes of file header and 40 of picture header.
  Put32(out, 54 + rowBytes * height);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, width);
  Put32(out, height);
  Put16(out, 1);
  Put16(out, 24);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  // A positive height means the bottom row is stored first.
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[y * width + x];
      row += char(p & 0xFF);
      row += char((p >> 8) & 0xFF);
      row += char((p >> 16) & 0xFF);
    }
    row.resize(rowBytes, '\0');
    out += row;
  }
  return out;
}

std::string MakePng(int width, int height, const std::vector<uint32_t>& pixels) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32Big(header, width);
  Put32Big(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  Chunk(png, "IHDR", header);
  std::string raw;
  for (int y = 0; y < height; ++y) {
    // Each row begins with its filter type; 0 leaves the bytes as they are.
    raw += '\0';
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[y * width + x];
      raw += char((p >> 16) & 0xFF);
      raw += char((p >> 8) & 0xFF);
      raw += char(p & 0xFF);
      raw += char(p >> 24);
    }
  }
  // zlib stream of stored blocks: no compression needed for a test picture.
  std::string z = "\x78\x01";
  // A stored block holds at most 65535 bytes. The console picture has 128 * (1 + 256 * 4) =
  // 131200, so it takes blocks of 65535, 65535 and 130, and only the last carries the final flag.
  for (size_t at = 0; at < raw.size(); at += 65535) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    z += char(at + n == raw.size() ? 1 : 0);
    Put16(z, static_cast<uint32_t>(n));
    // The length is followed by its complement, which a decoder checks.
    Put16(z, static_cast<uint32_t>(~n & 0xFFFF));
    z += raw.substr(at, n);
  }
  // Adler-32 over the raw rows, not over the blocks that wrap them.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32Big(z, (b << 16) | a);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  return png;
}

std::string OpenHeadlessDisplay(const std::string& folderName) {
  std::string folder = MakeTempFolder(folderName);
  ConfigureSystem(folder, 16, true);
  AppFolder = folder;
  // Written before the display starts, so that the picture is already in the folder by then.
  WriteFile(folder + "console.png", MakePng(256, 128, std::vector<uint32_t>(256 * 128, 0xFF204060)));
  DisplayOptions options;
  options.Headless = true;
  SetDisplayOptions(options);
  Initalize_D3D(1, 640, 480, 1);
  return folder;
}

void CloseHeadlessDisplay() {
  ReleaseD3D();
  ConfigureSystem("", 0, false);
}

uint32_t BackBufferPixel(int x, int y) {
  std::vector<uint32_t> pixels;
  // A failed read gives this marker, so a comparison with an expected colour fails instead of
  // reading an empty vector.
  if (!ReadBackBuffer(pixels)) return 0xDEADBEEF;
  return pixels[size_t(y) * 640 + x];
}
