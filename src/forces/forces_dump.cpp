// The forces' part of the harness state dump.
#include "shell/statedump.h"

void DumpForcesState(StateJson& json) {}
