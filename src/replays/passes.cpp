// The models of a replay's passes; the writer and the reader walk them the
// same way, so each step below comes in a pair.
#include "replays/passes.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

namespace {

// Numbers from 1 up, as the count of their binary digits (one odds per
// count) and then the digits below the top one (odds per count and place).
constexpr int kMostDigits = 40;

struct NumberModelRec {
  std::array<BitOdds, kMostDigits + 1> Digits;
  std::array<std::array<BitOdds, kMostDigits>, kMostDigits> Below;
};

// Signed numbers: zero or not (odds chosen by the caller), the sign, the size.
struct SignedModelRec {
  std::array<BitOdds, 12> Sign;
  NumberModelRec Size;
};

// The beat of sixty passes a second, in sixtieths of a millisecond so that
// it stays whole: pass n after the one it was set by falls due at
// Anchor + 1000 n. It follows the clock's drift a sixtieth at a time and is
// set again after anything longer than a little jitter (a stall, a pause).
constexpr int64_t kBeatStep = 1000;
constexpr int64_t kJitter = 3;

struct BeatRec {
  bool Set = false;
  int64_t Anchor = 0;
  int64_t Since = 0;
};

enum Reading { OnBeat = 0, JustOff = 1, BeatSetAgain = 2 };

struct PassModelsRec {
  std::array<BitOdds, 2> SameReadings;
  std::array<BitOdds, 64> ReadingsTree;
  std::array<BitOdds, 12> NotOnBeat;  // by how the pass before stood to the beat, and the phase
  SignedModelRec Off;
  std::array<BitOdds, 4> ClockMoved;  // by the reading's place in the pass
  SignedModelRec Step;
  std::array<BitOdds, 2> KeysChanged;  // by whether the pass before changed any
  NumberModelRec ChangeCount;
  NumberModelRec KeyPlace;
  std::array<uint8_t, 255> Recent;  // the key codes, the last changed first
  BeatRec Beat;
  int LastReadings = -1;
  Reading LastOff = BeatSetAgain;
  bool LastChanged = false;
};

void StartModels(PassModelsRec& m) {
  m.SameReadings.fill(kEvenOdds);
  m.KeysChanged.fill(kEvenOdds);
  m.NotOnBeat.fill(kEvenOdds);
  m.Off.Sign.fill(kEvenOdds);
  m.Step.Sign.fill(kEvenOdds);
  m.ClockMoved.fill(kEvenOdds);
  m.ReadingsTree.fill(kEvenOdds);
  for (NumberModelRec* n : {&m.Off.Size, &m.Step.Size, &m.ChangeCount, &m.KeyPlace}) {
    n->Digits.fill(kEvenOdds);
    for (auto& row : n->Below) row.fill(kEvenOdds);
  }
  std::iota(m.Recent.begin(), m.Recent.end(), uint8_t(1));
}

int64_t NextBeat(const BeatRec& beat) { return beat.Set ? beat.Anchor + (beat.Since + 1) * kBeatStep : 0; }

int64_t BeatDue(const BeatRec& beat) { return NextBeat(beat) / 60; }

// Where in its millisecond the next beat falls, in quarters: a reading a
// millisecond off the beat is likeliest where the beat lies near the edge.
int BeatPhase(const BeatRec& beat) { return int(NextBeat(beat) % 60) / 15; }

Reading FollowBeat(BeatRec& beat, int64_t reading) {
  int64_t due = BeatDue(beat);
  if (!beat.Set || reading - due > kJitter || due - reading > kJitter) {
    beat = {true, reading * 60 + 30, 0};
    return BeatSetAgain;
  }
  int64_t at = beat.Anchor + ++beat.Since * kBeatStep;
  if (reading > due) beat.Anchor += reading * 60 - at;
  if (reading < due) beat.Anchor -= at - (reading * 60 + 59);
  return reading == due ? OnBeat : JustOff;
}

int DigitCount(uint64_t value) {
  int digits = 0;
  while (digits < 64 && value >> digits) ++digits;
  return digits;
}


void EncodeNumber(RangeEncoderRec& coder, NumberModelRec& m, uint64_t value) {
  int digits = DigitCount(value);
  for (int i = 1; i < digits; ++i) EncodeBit(coder, m.Digits[i], 1);
  EncodeBit(coder, m.Digits[digits], 0);
  for (int i = digits - 1; i-- > 0;) EncodeBit(coder, m.Below[digits - 1][i], int(value >> i) & 1);
}

// False for a number longer than any the writer makes.
bool DecodeNumber(RangeDecoderRec& coder, NumberModelRec& m, uint64_t& value) {
  int digits = 1;
  while (DecodeBit(coder, m.Digits[digits]) == 1)
    if (++digits > kMostDigits) return false;
  value = 1;
  for (int i = digits - 1; i-- > 0;) value = value << 1 | uint64_t(DecodeBit(coder, m.Below[digits - 1][i]));
  return true;
}

void EncodeSigned(RangeEncoderRec& coder, SignedModelRec& m, BitOdds& nonZero, int context, int64_t value) {
  EncodeBit(coder, nonZero, value != 0);
  if (value == 0) return;
  EncodeBit(coder, m.Sign[context], value < 0);
  EncodeNumber(coder, m.Size, value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value));
}

bool DecodeSigned(RangeDecoderRec& coder, SignedModelRec& m, BitOdds& nonZero, int context, int64_t& value) {
  value = 0;
  if (DecodeBit(coder, nonZero) == 0) return true;
  bool negative = DecodeBit(coder, m.Sign[context]) == 1;
  uint64_t size;
  if (!DecodeNumber(coder, m.Size, size)) return false;
  value = negative ? -int64_t(size) : int64_t(size);
  return true;
}

// The place of a key in the list of the last changed, and the key moved to
// its front.
int TakeKeyPlace(PassModelsRec& m, uint8_t code) {
  int place = int(std::find(m.Recent.begin(), m.Recent.end(), code) - m.Recent.begin());
  std::rotate(m.Recent.begin(), m.Recent.begin() + place, m.Recent.begin() + place + 1);
  return place;
}

uint8_t TakeKeyAt(PassModelsRec& m, int place) {
  uint8_t code = m.Recent[place];
  std::rotate(m.Recent.begin(), m.Recent.begin() + place, m.Recent.begin() + place + 1);
  return code;
}

}  // namespace

void EncodePasses(RangeEncoderRec& coder, const std::vector<ReplayPassRec>& passes,
                  const std::vector<uint32_t>& clock, const std::vector<uint8_t>& keyChanges) {
  PassModelsRec m;
  StartModels(m);
  std::size_t reading = 0, change = 0;
  for (const ReplayPassRec& pass : passes) {
    bool same = pass.Readings == m.LastReadings;
    EncodeBit(coder, m.SameReadings[m.LastReadings >= 0], !same);
    if (!same) EncodeTree(coder, m.ReadingsTree.data(), 6, pass.Readings);
    m.LastReadings = pass.Readings;
    for (int i = 0; i < pass.Readings; ++i, ++reading) {
      int64_t now = clock[reading];
      if (i == 0) {
        int context = m.LastOff * 4 + BeatPhase(m.Beat);
        EncodeSigned(coder, m.Off, m.NotOnBeat[context], context, now - BeatDue(m.Beat));
        m.LastOff = FollowBeat(m.Beat, now);
      } else {
        EncodeSigned(coder, m.Step, m.ClockMoved[std::min(i, 3)], 0, now - int64_t(clock[reading - 1]));
      }
    }
    EncodeBit(coder, m.KeysChanged[m.LastChanged], pass.Changes != 0);
    m.LastChanged = pass.Changes != 0;
    if (pass.Changes == 0) continue;
    EncodeNumber(coder, m.ChangeCount, pass.Changes);
    for (int i = 0; i < pass.Changes; ++i) EncodeNumber(coder, m.KeyPlace, TakeKeyPlace(m, keyChanges[change++]) + 1);
  }
}

bool DecodePasses(RangeDecoderRec& coder, std::size_t count, ReplayRec& replay, std::string& reason) {
  auto fail = [&reason](const char* why) {
    reason = std::string("damaged file: ") + why;
    return false;
  };
  if (count > kMostReplayPasses) return fail("too many passes");
  PassModelsRec m;
  StartModels(m);
  int64_t before = 0;
  for (std::size_t p = 0; p < count; ++p) {
    if (coder.Overrun) return reason = "truncated file", false;
    ReplayPassRec pass;
    bool same = DecodeBit(coder, m.SameReadings[m.LastReadings >= 0]) == 0;
    if (same && m.LastReadings < 0) return fail("the first pass like none before");
    pass.Readings = same ? uint8_t(m.LastReadings) : uint8_t(DecodeTree(coder, m.ReadingsTree.data(), 6));
    m.LastReadings = pass.Readings;
    if (replay.Clock.size() + pass.Readings > kMostReplayReadings) return fail("too many clock readings");
    for (int i = 0; i < pass.Readings; ++i) {
      int64_t value, now;
      if (i == 0) {
        int context = m.LastOff * 4 + BeatPhase(m.Beat);
        if (!DecodeSigned(coder, m.Off, m.NotOnBeat[context], context, value)) return fail("a number runs on");
        now = BeatDue(m.Beat) + value;
      } else {
        if (!DecodeSigned(coder, m.Step, m.ClockMoved[std::min(i, 3)], 0, value)) return fail("a number runs on");
        now = before + value;
      }
      if (now < 0 || now > int64_t(UINT32_MAX)) return fail("a clock reading out of range");
      if (i == 0) m.LastOff = FollowBeat(m.Beat, now);
      replay.Clock.push_back(uint32_t(now));
      before = now;
    }
    m.LastChanged = DecodeBit(coder, m.KeysChanged[m.LastChanged]) == 1;
    if (m.LastChanged) {
      uint64_t changes, place;
      if (!DecodeNumber(coder, m.ChangeCount, changes) || changes > 255) return fail("too many key changes in a pass");
      if (replay.KeyChanges.size() + changes > kMostReplayKeyChanges) return fail("too many key changes");
      pass.Changes = uint8_t(changes);
      for (uint64_t i = 0; i < changes; ++i) {
        if (!DecodeNumber(coder, m.KeyPlace, place) || place > m.Recent.size()) return fail("no such key");
        replay.KeyChanges.push_back(TakeKeyAt(m, int(place - 1)));
      }
    }
    replay.Passes.push_back(pass);
  }
  if (coder.Overrun) return reason = "truncated file", false;
  return true;
}
