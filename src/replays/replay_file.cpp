// Writing and reading the replay file; every count and size read is held
// to what a game can hold before anything is made for it.
#include "replays/replay_file.h"

#include <cstring>

#include "replays/packing.h"
#include "replays/passes.h"

namespace {

// There is no closing null in this array, so code that uses it must take its length from sizeof
// and never treat it as a C string.
constexpr char kMagic[8] = {'S', 'K', 'Y', 'R', 'P', 'L', 'Y', '\n'};
// The magic's 8 bytes and three u32s: version at 8, head size at 12, checksum at 16. The
// range-coded stream begins right after.
constexpr size_t kHeaderSize = 20;
constexpr uint64_t kMostText = 256;
constexpr uint64_t kMostStartValues = 1u << 20;

void Mix(uint32_t& hash, uint8_t byte) { hash = (hash ^ byte) * 0x01000193u; }

// FNV-1a over the head's bytes, then each pass's counts, readings (four
// bytes each) and key codes.
uint32_t Checksum(const std::string& head, const ReplayRec& r) {
  // The sum runs over the plain head and passes, not over the coded stream, so a reader can
  // compare it only once everything is decoded.
  uint32_t hash = 0x811C9DC5u;
  for (char c : head) Mix(hash, uint8_t(c));
  for (const ReplayPassRec& pass : r.Passes) {
    Mix(hash, pass.Readings);
    Mix(hash, pass.Changes);
  }
  for (uint32_t reading : r.Clock)
    for (int i = 0; i < 4; ++i) Mix(hash, uint8_t(reading >> (8 * i)));
  for (uint8_t code : r.KeyChanges) Mix(hash, code);
  return hash;
}

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(value >> (8 * i))));
}

// Checks no bounds: the caller must know that four bytes stand at the place, as DecodeReplay does
// by holding the file to kHeaderSize first.
uint32_t GetU32(const std::string& in, size_t at) {
  uint32_t value = 0;
  // Going through uint8_t keeps a byte of 0x80 or more from being widened as a negative char,
  // which would set all the higher bits.
  for (int i = 0; i < 4; ++i) value |= uint32_t(uint8_t(in[at + i])) << (8 * i);
  return value;
}

struct Writer {
  std::string Out;
  void Number(uint64_t value) {
    // Seven bits a byte, lowest first, the high bit set while more follow: 300 goes out as 0xAC
    // 0x02. The test stands at the end so that 0 still writes one byte.
    do {
      uint8_t byte = value & 0x7F;
      value >>= 7;
      Out.push_back(char(value ? byte | 0x80 : byte));
    } while (value);
  }
  // Zig-zag puts the sign in the lowest bit, so small negatives stay short: 0, -1, 1, -2 become 0,
  // 1, 2, 3.
  void Signed(int64_t value) { Number((uint64_t(value) << 1) ^ uint64_t(value >> 63)); }
  void Text(const std::string& text) {
    Number(text.size());
    Out += text;
  }
};

struct Reader {
  // Held by reference: the string must outlive the reader.
  const std::string& In;
  size_t At = 0;
  std::string Failure;

  bool Fail(const std::string& why) {
    // The first reason stays, being the one nearest the damage. The result is false every time, so
    // a caller can return it directly.
    if (Failure.empty()) Failure = why;
    return false;
  }
  bool Number(uint64_t& value) {
    value = 0;
    // Ten bytes at most, with shifts 0 to 63, are enough for 64 bits. A tenth byte that still
    // promises another ends in the failure below.
    for (int shift = 0; shift < 64; shift += 7) {
      if (At >= In.size()) return Fail("truncated file");
      uint8_t byte = uint8_t(In[At++]);
      value |= uint64_t(byte & 0x7F) << shift;
      if (!(byte & 0x80)) return true;
    }
    return Fail("damaged file: a number runs on");
  }
  bool Signed(int64_t& value) {
    uint64_t raw;
    if (!Number(raw)) return false;
    // Undoes the zig-zag: raw 3 gives 1 ^ -1 = -2, raw 4 gives 2 ^ 0 = 2.
    value = int64_t(raw >> 1) ^ -int64_t(raw & 1);
    return true;
  }
  // The range is tested in 64 bits before the cast to T, so a number too big for T cannot wrap
  // round into the range.
  template <typename T>
  bool Within(T& value, int64_t low, int64_t high, const char* what) {
    int64_t raw;
    if (!Signed(raw)) return false;
    if (raw < low || raw > high) return Fail(std::string("damaged file: ") + what + " out of range");
    value = static_cast<T>(raw);
    return true;
  }
  bool Count(uint64_t& count, uint64_t most, const char* what) {
    if (!Number(count)) return false;
    // Each counted thing takes a byte at least: a count beyond what is left is a lie.
    if (count > most || count > In.size() - At) return Fail(std::string("damaged file: too many ") + what);
    return true;
  }
  // Count has already made sure that size bytes are left, so substr returns the full length and At
  // stays within the string.
  bool Text(std::string& text) {
    uint64_t size;
    if (!Count(size, kMostText, "letters in a text")) return false;
    text = In.substr(At, size);
    At += size;
    return true;
  }
  // A code above 127 takes two bytes in the file, so the list is read number by number and not
  // copied as a block.
  bool Codes(std::vector<uint8_t>& codes, uint64_t most, const char* what) {
    uint64_t count, code;
    if (!Count(count, most, what)) return false;
    codes.clear();
    for (uint64_t i = 0; i < count; ++i) {
      if (!Number(code)) return false;
      if (code == 0 || code > 255) return Fail("damaged file: no such key");
      codes.push_back(uint8_t(code));
    }
    return true;
  }
};

// The order of these calls is the format itself: ReadHead must take the same fields in the same
// order, and a change on one side alone shifts everything after it.
void WriteHead(Writer& w, const ReplayRec& r) {
  w.Text(r.GameVersion);
  w.Number(r.Rules);
  w.Number(uint64_t(r.Mode));
  w.Signed(r.Difficulty);
  w.Text(r.PackName);
  w.Number(r.PackHash);
  w.Number(r.Cheats);
  uint64_t gravityBits;
  // The double's bits are copied as they are, so the game gets back exactly the gravity it was
  // played with, with no rounding through text.
  std::memcpy(&gravityBits, &r.Gravity, sizeof gravityBits);
  w.Number(gravityBits);
  w.Text(r.PlayerName);
  w.Signed(r.Date);
  w.Number(r.Seed);
  w.Number(r.Reseeds);
  w.Signed(r.FirstPass);
  w.Number(r.StartBytes.size());
  for (uint8_t b : r.StartBytes) w.Number(b);
  w.Number(r.StartTexts.size());
  for (const std::string& t : r.StartTexts) w.Text(t);
  for (const auto* codes : {&r.KeysDownBefore, &r.Latches}) {
    w.Number(codes->size());
    for (uint8_t c : *codes) w.Number(c);
  }
  const ReplayFiguresRec& f = r.Figures;
  w.Number(f.Ended ? 1 : 0);
  for (int32_t v : {f.Score, f.SoldiersKilled, f.TanksKilled, f.CratesCaught, f.BombsDropped, f.BombsOnTarget,
                    f.SoldiersMissed, f.Medal})
    w.Signed(v);
  w.Number(r.Passes.size());
}

bool ReadHead(Reader& in, ReplayRec& r, uint64_t& passes) {
  uint64_t mode, gravityBits, count, value, ended;
  if (!in.Text(r.GameVersion) || !in.Number(r.Rules) || !in.Number(mode)) return false;
  // Tested before the cast, so Mode holds one of its two named values.
  if (mode > 1) return in.Fail("damaged file: unknown mode");
  r.Mode = ReplayMode(mode);
  if (!in.Within(r.Difficulty, 1, 3, "difficulty") || !in.Text(r.PackName) || !in.Number(r.PackHash)) return false;
  if (!in.Number(value)) return false;
  // 31 is all five flags together: 1 + 2 + 4 + 8 + 16.
  if (value > 31) return in.Fail("damaged file: unknown cheat flags");
  r.Cheats = uint32_t(value);
  if (!in.Number(gravityBits)) return false;
  std::memcpy(&r.Gravity, &gravityBits, sizeof gravityBits);
  if (!in.Text(r.PlayerName) || !in.Within(r.Date, 0, INT64_MAX, "date") || !in.Number(r.Seed) ||
      !in.Number(r.Reseeds) || !in.Within(r.FirstPass, 1, INT32_MAX, "first pass"))
    return false;
  if (!in.Count(count, kMostStartValues, "start values")) return false;
  r.StartBytes.clear();
  for (uint64_t i = 0; i < count; ++i) {
    if (!in.Number(value)) return false;
    if (value > 255) return in.Fail("damaged file: a start value out of range");
    r.StartBytes.push_back(uint8_t(value));
  }
  if (!in.Count(count, kMostStartValues, "start texts")) return false;
  // Count has held the number to the bytes left, so a short damaged file cannot ask for a huge row
  // of strings.
  r.StartTexts.assign(count, "");
  for (std::string& t : r.StartTexts)
    if (!in.Text(t)) return false;
  if (!in.Codes(r.KeysDownBefore, 255, "keys down") || !in.Codes(r.Latches, 255, "latched keys")) return false;
  ReplayFiguresRec& f = r.Figures;
  if (!in.Number(ended)) return false;
  if (ended > 1) return in.Fail("damaged file: the end flag out of range");
  f.Ended = ended == 1;
  for (int32_t* v : {&f.Score, &f.SoldiersKilled, &f.TanksKilled, &f.CratesCaught, &f.BombsDropped, &f.BombsOnTarget,
                     &f.SoldiersMissed, &f.Medal})
    if (!in.Within(*v, INT32_MIN, INT32_MAX, "a figure")) return false;
  if (!in.Number(passes)) return false;
  // The passes themselves follow in the coded stream, so their count cannot be measured against
  // the bytes left here; the fixed limit stands in for that.
  if (passes > kMostReplayPasses) return in.Fail("damaged file: too many passes");
  if (in.At != in.In.size()) return in.Fail("damaged file: bytes after the passes' count");
  return true;
}

}  // namespace

const char* ModeName(ReplayMode mode) { return mode == ReplayMode::Classic ? "classic" : "modern"; }

// The hash so far can be handed in, so several strings can be hashed one after another as if they
// were one.
uint64_t Fnv1a64(const std::string& bytes, uint64_t hash) {
  for (char c : bytes) hash = (hash ^ uint8_t(c)) * 0x100000001B3ull;
  return hash;
}

bool ReplayFitsItsFile(const ReplayRec& replay) {
  return replay.Passes.size() <= kMostReplayPasses && replay.Clock.size() <= kMostReplayReadings &&
         replay.KeyChanges.size() <= kMostReplayKeyChanges;
}

// The head is written out in full first, because its size and checksum stand before the stream.
// Head and passes then share one coder, and DecodeReplay must take them from one decoder in the
// same order.
std::string EncodeReplay(const ReplayRec& replay) {
  Writer head;
  WriteHead(head, replay);
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, kReplayFormatVersion);
  PutU32(out, uint32_t(head.Out.size()));
  PutU32(out, Checksum(head.Out, replay));
  RangeEncoderRec coder;
  ByteModelRec model;
  EncodeBytes(coder, model, head.Out);
  EncodePasses(coder, replay.Passes, replay.Clock, replay.KeyChanges);
  FinishEncoding(coder);
  return out + coder.Out;
}

bool DecodeReplay(const std::string& bytes, ReplayRec& replay, std::string& reason) {
  if (bytes.size() < sizeof kMagic || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
    reason = "not a replay file";
    return false;
  }
  if (bytes.size() < kHeaderSize) {
    reason = "truncated file";
    return false;
  }
  uint32_t version = GetU32(bytes, 8), size = GetU32(bytes, 12), checksum = GetU32(bytes, 16);
  // Judged before the size and checksum are used, since another format may give those bytes
  // another meaning.
  if (version != kReplayFormatVersion) {
    reason = version < kReplayFormatVersion
                 ? "made by an earlier version of the game (format " + std::to_string(version) + ")"
                 : "unknown format version " + std::to_string(version);
    return false;
  }
  // The size decides how much DecodeBytes is asked to make, so it is held to the limit before any
  // decoding starts.
  if (size > kMostReplayHead) {
    reason = "damaged file: the body is too big";
    return false;
  }
  std::string stream = bytes.substr(kHeaderSize), head;
  RangeDecoderRec coder;
  ByteModelRec model;
  if (!StartDecoding(coder, stream) || !DecodeBytes(coder, model, size, head)) {
    reason = "damaged or truncated file";
    return false;
  }
  // Clears whatever the caller's record held. A failure after this point leaves it partly filled,
  // so it is of use only when the result is true.
  replay = ReplayRec();
  Reader in{head, 0, {}};
  uint64_t passes = 0;
  if (!ReadHead(in, replay, passes)) {
    reason = in.Failure;
    return false;
  }
  if (!DecodePasses(coder, passes, replay, reason)) return false;
  // The coder takes in its stream to the last byte: anything after it was
  // put there by something else.
  if (coder.Next != stream.size()) {
    reason = "damaged file: bytes after the last pass";
    return false;
  }
  if (Checksum(head, replay) != checksum) {
    reason = "damaged file: the checksum does not match";
    return false;
  }
  return true;
}

int64_t ReplayLength(const ReplayRec& replay) {
  // Only the first and last readings count: 1000, 1016, 61000 make 60000 ms. Both are widened
  // first, so the difference is signed.
  if (replay.Clock.empty()) return 0;
  return int64_t(replay.Clock.back()) - int64_t(replay.Clock.front());
}
