// A replay file: one game from its NewGame to its end, as the pass-by-pass
// key table changes and clock readings that make it again.
//
// Layout (all numbers little-endian):
//   8 bytes  "SKYRPLY\n"
//   u32      format version (kReplayFormatVersion)
//   u32      size of the head (at most kMostReplayHead)
//   u32      FNV-1a checksum of the head's bytes and of the passes (each
//            pass's two counts, its readings as four bytes, its key codes)
//   ...      one range-coded stream (replay_packing.h): the head's bytes,
//            then the passes (replay_passes.h)
// The head is a run of fields, each an unsigned LEB128 number, a zig-zag
// LEB128 for signed ones, or a text (its length as a number, then bytes):
//   game version, rules identity, mode (0 modern, 1 classic), difficulty,
//   pack name, pack content hash, cheat flags (1 unlocked, 2 invulnerable,
//   4 bounce, 8 classic physics, 16 upgrade crates only), Gravity (the 8
//   bytes of the double as a number), player name, calendar date (seconds),
//   random seed, reseeds so far, first pass;
//   the start state (bytes: count then each; texts: count then each), the
//   keys down in the pass before (count, codes), the text-entry latches
//   (count, codes);
//   the final figures: ended (0/1), score, soldiers killed, tanks killed,
//   crates caught, bombs dropped, bombs on target, soldiers missed, medal;
//   the count of passes.
// Format 1 held the passes as fields of the head too, each clock reading as
// the step from the one before: over a kilobyte a minute on the real clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t kReplayFormatVersion = 2;
// A head bigger than this is no game of ours (a game's is ~15 KB).
inline constexpr uint32_t kMostReplayHead = 8u << 20;

enum class ReplayMode : uint8_t { Modern = 0, Classic = 1 };
// "modern" or "classic", as file names, verdicts and boards say it.
const char* ModeName(ReplayMode mode);

inline constexpr uint32_t ReplayCheatsUnlocked = 1;
inline constexpr uint32_t ReplayCheatInvulnerable = 2;
inline constexpr uint32_t ReplayCheatBounce = 4;
inline constexpr uint32_t ReplayCheatClassicPhysics = 8;
inline constexpr uint32_t ReplayCheatUpgradeCratesOnly = 16;

struct ReplayFiguresRec {
  bool Ended = false;
  int32_t Score = 0;
  int32_t SoldiersKilled = 0;
  int32_t TanksKilled = 0;
  int32_t CratesCaught = 0;
  int32_t BombsDropped = 0;
  int32_t BombsOnTarget = 0;
  int32_t SoldiersMissed = 0;
  int32_t Medal = 0;
};

// A pass's share of the replay's Clock and KeyChanges, which follow one
// another pass by pass.
struct ReplayPassRec {
  uint8_t Readings = 0;  // the clock readings the game took in the pass (at most 63)
  uint8_t Changes = 0;   // the keys whose state flipped since the pass before
};

struct ReplayRec {
  std::string GameVersion;
  uint64_t Rules = 0;
  ReplayMode Mode = ReplayMode::Modern;
  int32_t Difficulty = 1;
  std::string PackName;
  uint64_t PackHash = 0;
  uint32_t Cheats = 0;
  double Gravity = 0.5;
  std::string PlayerName;
  int64_t Date = 0;
  uint64_t Seed = 0;
  uint64_t Reseeds = 0;
  int32_t FirstPass = 1;
  std::vector<uint8_t> StartBytes;
  std::vector<std::string> StartTexts;
  std::vector<uint8_t> KeysDownBefore;
  std::vector<uint8_t> Latches;
  ReplayFiguresRec Figures;
  std::vector<ReplayPassRec> Passes;
  std::vector<uint32_t> Clock;
  std::vector<uint8_t> KeyChanges;
};

std::string EncodeReplay(const ReplayRec& replay);
// False for a game longer than a replay file holds (replay_passes.h), which
// no reader would take back.
bool ReplayFitsItsFile(const ReplayRec& replay);
// False with the reason in words ("unknown format version 7", "truncated
// file", "damaged file: ...") when bytes hold no replay we can read.
bool DecodeReplay(const std::string& bytes, ReplayRec& replay, std::string& reason);

// The length of the game by its own clock, in milliseconds.
int64_t ReplayLength(const ReplayRec& replay);
uint64_t Fnv1a64(const std::string& bytes, uint64_t hash = 0xCBF29CE484222325ull);
