// The game's own verifier run on one submission, as a child process with
// limits, so a hostile replay can cost no more than its share of the machine
// and no two submissions share anything.
#pragma once

#include <cstdint>
#include <string>

struct VerifierLimits {
  std::string Program;       // run as: Program --verify FILE
  int CpuSeconds = 20;
  int WallSeconds = 30;
  int MemoryMegabytes = 512;
  size_t MostOutputBytes = 64 * 1024;
  std::string WorkRoot = "/tmp";  // each run gets a fresh folder under it
  std::string Packs;              // the mission packs the verifier has: its --data-dir; none when empty
};

struct VerdictRec {
  bool Final = false;  // false: the verifier could not be run; try again later
  bool Valid = false;
  std::string Reason;
  std::string Mode;
  int32_t Difficulty = 0;
  std::string Pack;
  int64_t Score = 0;
  std::string Name;
  int64_t Passes = 0;
  std::string Game;  // the game's identity: what was played, whatever file it came in
};

VerdictRec VerifyWithProgram(const VerifierLimits& limits, const std::string& replay);
// The verifier's exit status and output made into a verdict, the figures
// checked for what a board may show (names as the game lets them be typed).
VerdictRec ReadVerdict(int exitStatus, const std::string& output);
// A name the game's name entry can produce: up to 12 of its typeable
// characters, no leading space (trailing ones are padding and are dropped first).
bool IsEnterableName(const std::string& name);
