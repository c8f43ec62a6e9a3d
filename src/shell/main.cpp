// Skyrattler DX: the program's entry point. The run ends through exit(),
// which a web page, whose main loop hands the thread back between frames,
// needs in order to learn that the program is over.
#include <cstdlib>

#include "shell/shell.h"

int main(int argc, char** argv) { std::exit(RunProgram(argc, argv)); }
