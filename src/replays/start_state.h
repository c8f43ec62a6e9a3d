// The state a replay's game began from. A replay keeps it as format 2 has
// kept it since 1.0: the values of a frozen list of the game's variables at
// the key handling of the pass in which the game began. The verifier never
// takes the game from it: it starts where a real run starts a game (the
// main menu, the classic title, the classic end), takes from the file only
// what earlier games and the menus leave behind in a real run (the clocks'
// last steps, the bomb cooldown, the high-score tables, the options), each
// held to what a run can hold, and lets the game's own start (NewGame, the
// play-again) set up the rest.
#pragma once

#include <cstdint>
#include <string>

#include "core/statedump.h"
#include "replays/replay_file.h"

// Where a game begins: a modern game from the main menu, a classic game from
// its title, or again at the classic end.
enum class StartKind : uint8_t { MainMenu, ClassicTitle, PlayAgain };

// The start state as format 2 keeps it, taken from the game as it stands.
KeptValues KeepStartState();
// The layout of the frozen list (its names, types and counts), which format
// 2's files depend on.
uint64_t StartLayoutHash();

// Puts in the start of the replay's game as a real run has it, from the
// replay's start state; false with the reason when the file's start is no
// start a real run makes.
bool PutInTheStart(const ReplayRec& replay, StartKind& kind, std::string& reason);
