// A child process of the game that must not outlive it (a message box's).
#pragma once

// Called in the child: the system ends it when the game ends.
void EndWithParent();
