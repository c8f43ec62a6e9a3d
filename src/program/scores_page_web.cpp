// The page's score board beside the game: when the page is served by the
// score server, the player's choice on the page (web/scores.js) says
// whether finished games go to it.
#include <emscripten.h>

#include "replays/submit.h"

// url is the page's own origin, or "" while the player has not chosen to send.
extern "C" EMSCRIPTEN_KEEPALIVE void SkyrattlerUseScoresServer(const char* url) { UseScoresServer(url ? url : ""); }
