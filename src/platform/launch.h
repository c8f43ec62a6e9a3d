// How the program was started: its command line, the folder of its
// executable, and the folder it keeps its files in when the player names
// none.
#pragma once

#include <string>
#include <vector>

// The command line in UTF-8, the program's name first. Windows hands main()
// the command line in the system's code page, which cannot name every
// folder; the wide command line can.
std::vector<std::string> LaunchArguments(int argc, char** argv);

// The folder holding the executable, with a trailing '/'.
std::string ExecutableFolder();

// The data folder to use when the command line names none. "" means the
// executable's own folder. Where that folder cannot be written (a system
// program folder on Windows), a folder of the player's own, with the
// archives copied in, as the Linux launcher does. False, with the reason,
// when neither can be used.
bool ChooseDefaultDataFolder(std::string& folder, std::string& failure);
