// Shared set-up of the benchmarks: the game's real pictures on the offscreen
// display, so a measured frame costs what a played frame costs.
#pragma once

#include <string>

// Unpacks the built graphics archive into a fresh temporary folder and
// returns it (with a trailing '/'); ends the benchmark when it is missing.
std::string ExtractGameArt();
void RemoveGameArt(const std::string& folder);

// Headless display with every picture of folder loaded and the seven game
// fonts made, as start-up leaves them.
void OpenBenchDisplay(const std::string& folder);

// Mid-strip flight of a running game, with a score, misses and full tanks;
// gravity is off so hanging bombs stay put from frame to frame.
void SetUpBusyFlight();
