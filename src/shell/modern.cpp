// One pass of the modern game and its results screen.
#include "shell/modern.h"

void RunModernGame() {}
void DrawResultsScreen() {}
void ModernEscapeKey() {}
void ModernSpaceKey() {}
