// A page keeps no cache of its own: its files live in memory for one visit.
#include "platform/cache_folder.h"

std::string GameCacheFolder() { return ""; }
