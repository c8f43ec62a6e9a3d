// The rules identities of every release, newest rules first.
#include "replays/identity.h"

#include <algorithm>
#include <iterator>

#include "core/sha256.h"

namespace {

struct RulesRec {
  uint32_t Version;
  uint64_t Identity;
};

// 1.0 named its rules by a hash of its archives: one value on the desktop
// and under Windows, whose archives are the same, and one in the page, which
// left out its re-encoded sounds. Both play rules 1, and every build since
// writes the first, whatever its platform.
constexpr RulesRec kRules[] = {
    {1, 0x3323494AB5DE7081ull},
    {1, 0x4DC7500816C1EAE7ull},
};

}  // namespace

uint64_t RulesIdentity() { return kRules[0].Identity; }

bool PlaysTheSame(uint64_t rules) {
  return std::any_of(std::begin(kRules), std::end(kRules),
                     [rules](const RulesRec& r) { return r.Version == kRulesVersion && r.Identity == rules; });
}

namespace {

void Put(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(char(uint8_t(value >> (8 * i))));
}

void PutText(std::string& out, const std::string& text) {
  Put(out, text.size());
  out += text;
}

void PutCodes(std::string& out, const std::vector<uint8_t>& codes) {
  Put(out, codes.size());
  out.append(codes.begin(), codes.end());
}

}  // namespace

std::string GameIdentity(const ReplayRec& r) {
  std::string played = "skyrattler game";
  Put(played, PlaysTheSame(r.Rules) ? kRulesVersion : r.Rules);
  Put(played, uint64_t(r.Mode));
  Put(played, uint64_t(r.Difficulty));
  PutText(played, r.PackName);
  Put(played, r.PackHash);
  Put(played, r.Seed);
  Put(played, r.Reseeds);
  PutCodes(played, r.KeysDownBefore);
  PutCodes(played, r.Latches);
  Put(played, r.Passes.size());
  size_t reading = 0, change = 0;
  for (const ReplayPassRec& pass : r.Passes) {
    played.push_back(char(pass.Readings));
    for (int i = 0; i < pass.Readings; ++i) Put(played, r.Clock[reading++]);
    played.push_back(char(pass.Changes));
    for (int i = 0; i < pass.Changes; ++i) played.push_back(char(r.KeyChanges[change++]));
  }
  return Sha256Hex(played);
}
