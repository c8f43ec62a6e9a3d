// The page's sound archive is its own re-encoding, so the page keeps its
// games under the identity that leaves the sounds out.
#include "shell/replay.h"

uint64_t KeptRulesIdentity(const std::string& folder) { return PageRulesIdentity(folder); }
