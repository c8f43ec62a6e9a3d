// The desktop keeps its games under the identity of both its archives.
#include "shell/replay.h"

uint64_t KeptRulesIdentity(const std::string& folder) { return RulesIdentity(folder); }
