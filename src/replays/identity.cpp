// The rules identities of every release, newest rules first.
#include "replays/identity.h"

#include <algorithm>
#include <iterator>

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
