// The passes of a replay through the range coder, each part by a model of
// its own. A game on the real clock reads the clock a few times a pass, on a
// beat of sixty passes a second: the first reading of a pass is told as how
// far it lies from that beat (mostly not at all), the others as the step from
// the reading before (mostly none), the key changes as places in a list of
// the keys that changed last (a key let go is mostly the one pressed last).
// A pass like the one before costs a few hundredths of a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "replays/packing.h"
#include "replays/replay_file.h"

// What a replay holds at most, so that no file can make the reader take
// more memory than a game of some nine hours would (a game left paused
// keeps making passes, four clock readings each): the same bound the first
// format's 8 MB of body set.
inline constexpr std::size_t kMostReplayPasses = std::size_t(1) << 22;
inline constexpr std::size_t kMostReplayReadings = std::size_t(1) << 23;
inline constexpr std::size_t kMostReplayKeyChanges = std::size_t(1) << 22;

void EncodePasses(RangeEncoderRec& coder, const std::vector<ReplayPassRec>& passes,
                  const std::vector<uint32_t>& clock, const std::vector<uint8_t>& keyChanges);
// False with the reason in words when the stream does not hold `count`
// passes of a game (cut short, a reading beyond the clock's range, more
// readings or key changes than a game makes).
bool DecodePasses(RangeDecoderRec& coder, std::size_t count, ReplayRec& replay, std::string& reason);
