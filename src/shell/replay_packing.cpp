// A binary range coder with 12-bit probabilities; the context of a byte is
// a hash of the three before it (4096 trees of 255).
#include "shell/replay_packing.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int kProbabilityBits = 12;
// Half of 4096: a fresh model takes 0 and 1 to be equally likely. The odds stored are those of a 0
// bit.
constexpr uint16_t kEven = 1 << (kProbabilityBits - 1);
// Each bit moves its odds by a 32nd of the way left: from 2048 a 0 leads to 2112 and a 1 to 1984.
// The shift rounds down, so odds stop at 31 and 4065 and neither bit ever becomes impossible to
// code.
constexpr int kAdaptShift = 5;
constexpr uint32_t kTop = 1u << 24;

struct Model {
  std::vector<uint16_t> Odds = std::vector<uint16_t>(4096 * 256, kEven);
  uint32_t Context = 0;

  uint32_t Last = 0;  // the three bytes before, newest lowest

  uint16_t* Tree() { return &Odds[size_t(Context) * 256]; }
  void Saw(uint8_t byte) {
    Last = ((Last << 8) | byte) & 0xFFFFFF;
    // The top 12 bits of the 32-bit product pick one of the 4096 trees. Different triples may
    // share a tree, which costs only some packing, since both sides compute the same Context from
    // the same bytes.
    Context = ((Last * 0x9E3779B1u) >> 20) & 0xFFF;
  }
};

struct Encoder {
  uint64_t Low = 0;
  uint32_t Range = 0xFFFFFFFFu;
  uint8_t Cache = 0;
  uint64_t CacheSize = 1;
  std::string Out;

  // Holds back the last byte and any run of 0xFF after it, as a later carry may still change them.
  // With 0x12 0xFF 0xFF held, a carry in bit 32 of Low writes 0x13 0x00 0x00; without one they go
  // out as they are.
  void ShiftLow() {
    if (uint32_t(Low) < 0xFF000000u || (Low >> 32) != 0) {
      uint8_t carry = uint8_t(Low >> 32);
      uint8_t held = Cache;
      do {
        Out.push_back(char(uint8_t(held + carry)));
        held = 0xFF;
      } while (--CacheSize != 0);
      Cache = uint8_t(Low >> 24);
    }
    ++CacheSize;
    Low = (Low & 0x00FFFFFFu) << 8;
  }

  void Bit(uint16_t& odds, int bit) {
    uint32_t bound = (Range >> kProbabilityBits) * odds;
    if (bit == 0) {
      Range = bound;
      odds += ((1 << kProbabilityBits) - odds) >> kAdaptShift;
    } else {
      Low += bound;
      Range -= bound;
      odds -= odds >> kAdaptShift;
    }
    // Keeps Range at 2^24 or more between bits, so Range >> 12 is at least 4096 and bound is never
    // 0.
    while (Range < kTop) {
      Range <<= 8;
      ShiftLow();
    }
  }
};

struct Decoder {
  const std::string& In;
  size_t Next = 0;
  uint32_t Range = 0xFFFFFFFFu;
  uint32_t Code = 0;
  bool Overrun = false;

  explicit Decoder(const std::string& in) : In(in) {
    // The encoder's first byte is its empty starting Cache; it is shifted out of the 32-bit Code,
    // which leaves the four that count.
    for (int i = 0; i < 5; ++i) Code = (Code << 8) | NextByte();
  }

  uint8_t NextByte() {
    if (Next < In.size()) return uint8_t(In[Next++]);
    Overrun = true;
    return 0;
  }

  // Mirrors Encoder::Bit step for step. Any change to the bound, the adapting or the refill must
  // be made in both, or everything after the first differing bit decodes wrongly.
  int Bit(uint16_t& odds) {
    uint32_t bound = (Range >> kProbabilityBits) * odds;
    int bit;
    if (Code < bound) {
      Range = bound;
      odds += ((1 << kProbabilityBits) - odds) >> kAdaptShift;
      bit = 0;
    } else {
      Code -= bound;
      Range -= bound;
      odds -= odds >> kAdaptShift;
      bit = 1;
    }
    while (Range < kTop) {
      Range <<= 8;
      Code = (Code << 8) | NextByte();
    }
    return bit;
  }
};

}  // namespace

std::string PackBytes(const std::string& raw) {
  Model model;
  Encoder encoder;
  for (char c : raw) {
    uint8_t byte = uint8_t(c);
    uint16_t* tree = model.Tree();
    // node is a 1 followed by the bits coded so far, highest first: after 0 and 1 it is 5. Each of
    // the 255 prefixes thus has odds of its own, and slot 0 is not used.
    for (int node = 1, i = 7; i >= 0; --i) {
      int bit = (byte >> i) & 1;
      encoder.Bit(tree[node], bit);
      node = node * 2 + bit;
    }
    model.Saw(byte);
  }
  // Five shifts push out the held byte and the four bytes still in Low; with fewer the decoder
  // would run out of input.
  for (int i = 0; i < 5; ++i) encoder.ShiftLow();
  return encoder.Out;
}

bool UnpackBytes(const std::string& packed, std::size_t size, std::string& raw) {
  raw.clear();
  // Every packed stream starts with 0, the encoder's initial Cache, so another first byte is
  // refused at once.
  if (packed.empty() || packed[0] != 0) return false;
  raw.reserve(size);
  Model model;
  Decoder decoder(packed);
  for (std::size_t n = 0; n < size && !decoder.Overrun; ++n) {
    uint16_t* tree = model.Tree();
    int node = 1;
    while (node < 256) node = node * 2 + decoder.Bit(tree[node]);
    // Eight bits take node from 1 to between 256 and 511; taking off the leading 1 leaves the
    // byte.
    uint8_t byte = uint8_t(node - 256);
    raw.push_back(char(byte));
    model.Saw(byte);
  }
  // The coder's last five bytes flush its state: reading up to them is fine.
  return !decoder.Overrun && raw.size() == size && decoder.Next <= packed.size();
}
