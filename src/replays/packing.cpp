// A binary range coder with 12-bit odds (a carry-propagating coder: Low
// keeps 33 bits, Cache holds the byte a carry may still change). A byte's
// context is a hash of the three before it, 4096 trees of 255.
#include "replays/packing.h"

namespace {

constexpr int kOddsBits = 16;
constexpr int kAdaptShift = 5;
constexpr uint32_t kTop = 1u << 24;

// Low's top byte can go out only once no later carry can reach it. While it is 0xFF it is merely
// counted in CacheSize; a carry then turns Cache 0x12 and two waiting 0xFFs into 13 00 00.
void ShiftLow(RangeEncoderRec& coder) {
  if (uint32_t(coder.Low) < 0xFF000000u || (coder.Low >> 32) != 0) {
    uint8_t carry = uint8_t(coder.Low >> 32);
    uint8_t held = coder.Cache;
    do {
      coder.Out.push_back(char(uint8_t(held + carry)));
      held = 0xFF;
    } while (--coder.CacheSize != 0);
    coder.Cache = uint8_t(coder.Low >> 24);
  }
  ++coder.CacheSize;
  coder.Low = (coder.Low & 0x00FFFFFFu) << 8;
}

// Past the end it feeds zeros and sets Overrun, so decoding runs on until a caller checks the
// flag.
uint8_t NextByte(RangeDecoderRec& coder) {
  if (coder.Next < coder.In->size()) return uint8_t((*coder.In)[coder.Next++]);
  coder.Overrun = true;
  return 0;
}

// Moves the odds a 32nd of the way towards the bit seen: 32768 becomes 33792 after a 0, 31744
// after a 1. The shift rounds down, so from even odds they stay within 31 to 65505 and neither
// bit's share of Range becomes empty.
void Learn(BitOdds& odds, int bit) {
  if (bit == 0)
    odds += ((1 << kOddsBits) - odds) >> kAdaptShift;
  else
    odds -= odds >> kAdaptShift;
}

BitOdds* TreeOf(ByteModelRec& model) {
  uint32_t context = ((model.Last * 0x9E3779B1u) >> 20) & 0xFFF;
  return &model.Odds[std::size_t(context) * 256];
}

void Saw(ByteModelRec& model, uint8_t byte) { model.Last = ((model.Last << 8) | byte) & 0xFFFFFF; }

}  // namespace

void EncodeBit(RangeEncoderRec& coder, BitOdds& odds, int bit) {
  uint32_t bound = (coder.Range >> kOddsBits) * odds;
  if (bit == 0) {
    coder.Range = bound;
  } else {
    coder.Low += bound;
    coder.Range -= bound;
  }
  // Learnt only after bound is taken, as in DecodeBit, or the two sides' odds would part.
  Learn(odds, bit);
  while (coder.Range < kTop) {
    coder.Range <<= 8;
    ShiftLow(coder);
  }
}

void FinishEncoding(RangeEncoderRec& coder) {
  // Five shifts push out the cached byte and the four still in Low.
  for (int i = 0; i < 5; ++i) ShiftLow(coder);
}

bool StartDecoding(RangeDecoderRec& coder, const std::string& in) {
  coder = RangeDecoderRec{};
  // Only the pointer is kept, so the string must outlive the decoding.
  coder.In = &in;
  if (in.empty() || in[0] != 0) return false;
  // The leading 0 is shifted out of Code, leaving four bytes.
  for (int i = 0; i < 5; ++i) coder.Code = (coder.Code << 8) | NextByte(coder);
  return true;
}

int DecodeBit(RangeDecoderRec& coder, BitOdds& odds) {
  uint32_t bound = (coder.Range >> kOddsBits) * odds;
  int bit = coder.Code < bound ? 0 : 1;
  if (bit == 0) {
    coder.Range = bound;
  } else {
    coder.Code -= bound;
    coder.Range -= bound;
  }
  Learn(odds, bit);
  while (coder.Range < kTop) {
    coder.Range <<= 8;
    coder.Code = (coder.Code << 8) | NextByte(coder);
  }
  return bit;
}

// With 3 bits, 5 (101) is coded at nodes 1, 3 and 6; DecodeTree ends at node 13 and takes off 8.
void EncodeTree(RangeEncoderRec& coder, BitOdds* tree, int bits, uint32_t value) {
  for (uint32_t node = 1, i = bits; i-- > 0;) {
    int bit = (value >> i) & 1;
    EncodeBit(coder, tree[node], bit);
    node = node * 2 + bit;
  }
}

uint32_t DecodeTree(RangeDecoderRec& coder, BitOdds* tree, int bits) {
  uint32_t node = 1;
  for (int i = 0; i < bits; ++i) node = node * 2 + DecodeBit(coder, tree[node]);
  return node - (1u << bits);
}

void EncodeBytes(RangeEncoderRec& coder, ByteModelRec& model, const std::string& bytes) {
  for (char c : bytes) {
    EncodeTree(coder, TreeOf(model), 8, uint8_t(c));
    Saw(model, uint8_t(c));
  }
}

bool DecodeBytes(RangeDecoderRec& coder, ByteModelRec& model, std::size_t size, std::string& bytes) {
  bytes.clear();
  bytes.reserve(size);
  for (std::size_t n = 0; n < size && !coder.Overrun; ++n) {
    uint8_t byte = uint8_t(DecodeTree(coder, TreeOf(model), 8));
    bytes.push_back(char(byte));
    // The context moves on only after the byte is decoded, matching EncodeBytes.
    Saw(model, byte);
  }
  return !coder.Overrun && bytes.size() == size;
}
