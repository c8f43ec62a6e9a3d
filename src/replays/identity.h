// What a replay names the rules it was played by, so that it is replayed
// only by a game that plays the same. The rules are the game's logic alone:
// nothing it reads from the archives (the pictures' and sounds' bytes play
// no part in it), nothing of the platform and nothing of the state dump.
#pragma once

#include <cstdint>
#include <string>

#include "replays/replay_file.h"

// Play changes with the rules: bump this whenever a change to the game makes
// an old recording play out differently, and give the new rules an identity
// of their own below.
inline constexpr uint32_t kRulesVersion = 1;

// The identity this build's replays carry.
uint64_t RulesIdentity();
// Whether a replay kept under rules plays the same in this build: this
// build's own identity, or one a released build wrote for the same rules.
bool PlaysTheSame(uint64_t rules);

// A game's identity: what was played (the rules, the mode, the difficulty,
// the mission pack, the random source's seed, the keys held at the start,
// every pass's clock readings and key changes), never what a file says of
// it (its bytes, its date, the name in its head). The same game re-encoded,
// re-dated or renamed has the same identity. 64 hexadecimal digits.
std::string GameIdentity(const ReplayRec& replay);
