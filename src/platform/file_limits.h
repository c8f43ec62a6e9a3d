// The most bytes the game reads from each kind of file it reads whole: far
// above what a real one of its kind holds, and low enough that a huge file
// put in its place is refused by its size instead of filling the memory.
#pragma once

#include <cstddef>

constexpr size_t kMiB = size_t(1) << 20;

// A resource archive (the shipped ones are about a megabyte and a half).
constexpr size_t kMostArchiveBytes = 256 * kMiB;
// One bitmap or image: a 4096 x 4096 picture of 32-bit pixels and its header.
constexpr size_t kMostPictureBytes = 65 * kMiB;
// One wave file or the logo tune.
constexpr size_t kMostSoundBytes = 64 * kMiB;
// One font file of the system's.
constexpr size_t kMostFontBytes = 64 * kMiB;
// settings.cfg: a few hundred bytes written by the game, a few lines added.
constexpr size_t kMostSettingsBytes = 1 * kMiB;
// A key script of --keys: a recording of some hundred hours of play.
constexpr size_t kMostKeyScriptBytes = 64 * kMiB;
// A replay: its packed body never grows past twice the 8 MiB it unpacks to.
constexpr size_t kMostReplayBytes = 16 * kMiB + 64;
