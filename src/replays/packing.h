// The squeeze of a replay: an adaptive binary range coder. The fields before
// the passes go through it byte by byte, each byte predicted from the three
// before it; the passes go through models of their own (replay_passes.h)
// in the same stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The odds that the next bit is 0, in 65536ths, learnt as bits go by.
using BitOdds = uint16_t;
inline constexpr BitOdds kEvenOdds = 1 << 15;

struct RangeEncoderRec {
  uint64_t Low = 0;
  uint32_t Range = 0xFFFFFFFFu;
  uint8_t Cache = 0;
  uint64_t CacheSize = 1;
  std::string Out;
};

struct RangeDecoderRec {
  const std::string* In = nullptr;
  std::size_t Next = 0;
  uint32_t Range = 0xFFFFFFFFu;
  uint32_t Code = 0;
  bool Overrun = false;  // read past the end: what came out since is made up
};

void EncodeBit(RangeEncoderRec& coder, BitOdds& odds, int bit);
// The coder's state flushed to Out, which then holds the whole stream.
void FinishEncoding(RangeEncoderRec& coder);

// False when in cannot be a stream of ours (it always starts with 0).
bool StartDecoding(RangeDecoderRec& coder, const std::string& in);
int DecodeBit(RangeDecoderRec& coder, BitOdds& odds);

// A number of up to `bits` bits as a binary tree of odds (2^bits of them).
void EncodeTree(RangeEncoderRec& coder, BitOdds* tree, int bits, uint32_t value);
uint32_t DecodeTree(RangeDecoderRec& coder, BitOdds* tree, int bits);

// Whole bytes, each predicted from the three before it.
struct ByteModelRec {
  std::vector<BitOdds> Odds = std::vector<BitOdds>(4096 * 256, kEvenOdds);
  uint32_t Last = 0;  // the three bytes before, newest lowest
};

void EncodeBytes(RangeEncoderRec& coder, ByteModelRec& model, const std::string& bytes);
// False when the stream ends before size bytes came out.
bool DecodeBytes(RangeDecoderRec& coder, ByteModelRec& model, std::size_t size, std::string& bytes);
