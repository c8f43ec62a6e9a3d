// The program's commands: to play, to watch a replay, to verify one, to
// send one to the score server, to list the kept ones.
#pragma once

// The whole program: reads the command line and runs the command it names;
// returns the exit status.
int RunProgram(int argc, char** argv);
// The harness's --dump-state file, when it asked for one.
void WriteStateDump();
