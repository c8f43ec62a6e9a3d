// A Windows message box is a window of the game's own process, not a child
// process: nothing is started that could outlive the game.
#include "platform/parent_death.h"

void EndWithParent() {}
