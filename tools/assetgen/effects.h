// The sounds of the game: effects, announcer lines and music.
#pragma once

#include <string>
#include <vector>

#include "audio.h"
#include "sources.h"

struct NamedWave {
  std::string Name;
  Wave W;
};

// High-pass against rumble below hearing, fades against clicks, then the
// shared loudness and peak ceiling.
void Finish(Wave& w, const Params& p, double rmsDb);

std::vector<NamedWave> MakeEffects(const Params& p);
// Runs flite for each line (in `workDir`) and shapes the voice.
std::vector<NamedWave> MakeAnnouncements(const std::vector<Line>& lines, const Params& p, const std::string& workDir);
Wave MakeTune(const Tune& tune, double tempo, int rate);
// Runs a program with arguments (no shell); throws when it fails.
void RunTool(const std::vector<std::string>& argv);
