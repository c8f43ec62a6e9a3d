// Skyrattler DX: the program's entry point. The run ends through exit(),
// which a web page, whose main loop hands the thread back between frames,
// needs in order to learn that the program is over.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/launch.h"
#include "program/commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments = LaunchArguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  std::exit(RunProgram(int(arguments.size()), pointers.data()));
}
