// The harness's view of the menus, the console and the mission packs.
#include "shell/statedump.h"

void DumpFrontEndState(StateJson& json) {}
