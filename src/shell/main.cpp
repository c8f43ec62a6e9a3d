// Skyrattler DX: the program's entry point.
#include "shell/shell.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
