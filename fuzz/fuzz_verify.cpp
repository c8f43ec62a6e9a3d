// The verifier against a cheater's tries: replays mutated as a forger would
// mutate them, through the game's own decoder and encoder (the start state's
// variables, the clock stretched or squeezed or shifted, keys changed,
// passes dropped or repeated, the head's name, date, pack, cheats, mode and
// figures), each then made to agree with its own replaying where it can be.
// Whatever comes, the verifier must give a verdict without fault, the same
// verdict every time, whatever it verified before; and a valid verdict must
// come from a game that ended as its file says, with a name the game typed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "classic/classic.h"
#include "core/loop.h"
#include "core/state.h"
#include "platform/system.h"
#include "program/main_loop.h"
#include "replays/identity.h"
#include "replays/replay_file.h"
#include "replays/standing.h"
#include "replays/start_state.h"
#include "screens/frontend.h"
#include "world/bombs.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using Random = std::minstd_rand;

int Pick(Random& random, int count) { return int(random() % uint32_t(count)); }

// The start state as the forger likes it: one of the game's variables set
// where the file's start is put in, then kept as the recorder keeps it.
void ChangeTheStart(ReplayRec& r, Random& random) {
  StartKind kind;
  std::string reason;
  if (!PutInTheStart(r, kind, reason)) return;
  int value = int(random() % 70000) - 1000;
  switch (Pick(random, 10)) {
    case 0: Screen = int16_t(Pick(random, 4)); break;
    case 1: Score = value; break;
    case 2: ClassicScore = value; break;
    case 3: ClassicScreen = ClassicScreenId(Pick(random, 2)); break;
    case 4: ClassicOver = !ClassicOver; break;
    case 5: MenuCursor = int16_t(Pick(random, 9)); break;
    case 6: BombCooldown = int16_t(value); break;
    case 7: LastClockTick = value; break;
    case 8: Paused = !Paused; break;
    default: CheatInvulnerable = !CheatInvulnerable; break;
  }
  KeptValues kept = KeepStartState();
  r.StartBytes = kept.Bytes;
  r.StartTexts = kept.Texts;
}

void ChangeTheClock(ReplayRec& r, Random& random) {
  if (r.Clock.empty()) return;
  uint32_t first = r.Clock.front();
  size_t from = random() % r.Clock.size();
  switch (Pick(random, 3)) {
    case 0: {
      double k = 0.3 + (random() % 2700) / 1000.0;
      for (size_t i = from; i < r.Clock.size(); ++i) r.Clock[i] = first + uint32_t((r.Clock[i] - first) * k);
      break;
    }
    case 1:
      for (size_t i = from; i < r.Clock.size(); ++i) r.Clock[i] += random() % 2000;
      break;
    default:
      for (size_t i = from; i < r.Clock.size() && i < from + 600; ++i) r.Clock[i] += uint32_t(i - from) * 20;
      break;
  }
}

void ChangeTheKeys(ReplayRec& r, Random& random) {
  if (r.KeyChanges.empty()) return;
  r.KeyChanges[random() % r.KeyChanges.size()] = uint8_t(1 + random() % 255);
}

// A pass dropped or repeated, with its readings and key changes.
void ChangeThePasses(ReplayRec& r, Random& random) {
  if (r.Passes.size() < 3) return;
  size_t at = 1 + random() % (r.Passes.size() - 1), reading = 0, change = 0;
  for (size_t p = 0; p < at; ++p) reading += r.Passes[p].Readings, change += r.Passes[p].Changes;
  ReplayPassRec pass = r.Passes[at];
  std::vector<uint32_t> readings(r.Clock.begin() + long(reading), r.Clock.begin() + long(reading + pass.Readings));
  std::vector<uint8_t> changes(r.KeyChanges.begin() + long(change), r.KeyChanges.begin() + long(change + pass.Changes));
  if (random() % 2) {
    r.Passes.erase(r.Passes.begin() + long(at));
    r.Clock.erase(r.Clock.begin() + long(reading), r.Clock.begin() + long(reading + pass.Readings));
    r.KeyChanges.erase(r.KeyChanges.begin() + long(change), r.KeyChanges.begin() + long(change + pass.Changes));
  } else {
    r.Passes.insert(r.Passes.begin() + long(at), pass);
    r.Clock.insert(r.Clock.begin() + long(reading), readings.begin(), readings.end());
    r.KeyChanges.insert(r.KeyChanges.begin() + long(change), changes.begin(), changes.end());
  }
}

void ChangeTheHead(ReplayRec& r, Random& random) {
  switch (Pick(random, 7)) {
    case 0: r.PlayerName = std::string(1 + random() % 12, char('A' + random() % 26)); break;
    case 1: r.Date += int64_t(random() % 200000) - 100000; break;
    case 2: r.PackName = "Pack", r.PackHash = random(); break;
    case 3: r.Cheats ^= 1u << Pick(random, 5); break;
    case 4: r.Mode = r.Mode == ReplayMode::Modern ? ReplayMode::Classic : ReplayMode::Modern; break;
    case 5: r.Difficulty = 1 + Pick(random, 3); break;
    default: r.Seed = random(); break;
  }
}

// A forger who made a change then writes the figures and the name the
// replayed game gives, as if the changed game had been played.
void AgreeWithTheReplaying(ReplayRec& r) {
  ReplayVerdictRec v = VerifyReplay(EncodeReplay(r));
  if (!v.Replayed) return;
  r.Figures = v.Outcome.Figures;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  ReplayRec r;
  std::string reason;
  if (!DecodeReplay(std::string(reinterpret_cast<char*>(data), size), r, reason))
    return LLVMFuzzerMutate(data, size, maxSize);
  Random random(seed);
  switch (Pick(random, 5)) {
    case 0: ChangeTheStart(r, random); break;
    case 1: ChangeTheClock(r, random); break;
    case 2: ChangeTheKeys(r, random); break;
    case 3: ChangeThePasses(r, random); break;
    default: ChangeTheHead(r, random); break;
  }
  if (random() % 2) AgreeWithTheReplaying(r);
  if (!ReplayFitsItsFile(r)) return size;
  std::string bytes = EncodeReplay(r);
  if (bytes.size() > maxSize) return size;
  std::memcpy(data, bytes.data(), bytes.size());
  return bytes.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    AppFolder = "/nonexistent-skyrattler-fuzz/";
    return true;
  }();
  (void)ready;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ReplayVerdictRec first = VerifyReplay(bytes);
  ReplayVerdictRec again = VerifyReplay(bytes);
  if (first.Valid != again.Valid || first.Reason != again.Reason) std::abort();
  if (!first.Valid) return 0;
  const ReplayRec& r = first.Replay;
  if (!first.Outcome.Figures.Ended || !SameFigures(first.Outcome.Figures, r.Figures)) std::abort();
  if (GameIdentity(r) != GameIdentity(again.Replay) || !SameFigures(again.Outcome.Figures, r.Figures)) std::abort();
  if (r.Mode == ReplayMode::Classic && !r.PlayerName.empty()) std::abort();
  return 0;
}
