// The child's end with the game's, by the system's parent-death signal.
#include "platform/parent_death.h"

#include <sys/prctl.h>

#include <csignal>

void EndWithParent() { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }
