// Where the game keeps what it can always make again (the glyph pictures
// of its fonts), so that the next run need not.
#pragma once

#include <string>

// The user's cache folder for the game, ${XDG_CACHE_HOME:-~/.cache}/skyrattler/
// (with a trailing '/'), made when missing; "" where there is none to be
// had: no home, a folder that cannot be made, or a web page, which starts
// from nothing each visit.
std::string GameCacheFolder();
