// The bounded pool that verifies queued submissions: a burst of them waits
// in the store instead of starting a verifier each.
#pragma once

#include <string>

#include "verifier.h"

struct WorkerSettings {
  int Count = 2;
  VerifierLimits Limits;
  // A submission claimed longer ago than this is taken again: its worker died.
  int StaleSeconds = 90;
};

void StartWorkers(const WorkerSettings& settings);
// A submission was just queued by this process: wake an idle worker now
// rather than at its next look at the store.
void WakeWorkers();
// Wakes the threads that wait for a verdict: one was just written.
void WaitForVerdicts(int milliseconds);
void StopWorkers();
int64_t NowSeconds();
