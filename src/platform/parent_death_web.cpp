// A web page starts no child processes.
#include "platform/parent_death.h"

void EndWithParent() {}
