// Mission pack files "*.srm": the start-up scan and one pack's header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The bytes of a pack the game reads: its four records end there.
inline constexpr size_t kMissionPackBytes = 386;

inline std::string PackFiles[256];
inline int16_t PackCount = 0;
inline int16_t PackIndex = 0;
inline std::string PackName;
inline std::string PackAuthor;
inline std::string PackComments;
inline int16_t PackCompleted = 0;

void LoadMissionPacks();
void LoadPackInfo();
// Reads the four records from a pack file's bytes (what LoadPackInfo does
// after opening the file; fuzzed on its own).
void ReadPackRecords(const uint8_t* data, size_t size);
// A pack's name (record 1) from its file's bytes.
std::string PackTitle(const std::string& bytes);
// A next pack exists after the one shown.
bool NextPackExists();
