// The drop-down console of the front end: history, command line, cheat words.
#pragma once

#include <cstdint>
#include <string>

inline bool ConsoleOpen = false;
inline bool ConsoleClosing = false;
inline std::string ConsoleInput;
inline int16_t ConsoleBackPos = 0;
inline int16_t ConsoleTextPos = 0;

// Key bindings 16 and 17 of HandleKeys.
void ConsoleKey();
void ConsoleTyping();

void DrawConsoleBack();
void DrawConsoleText();
void ValidateConsoleInput(std::string line);
