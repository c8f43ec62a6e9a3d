// Submissions per address per minute. The addresses live only in this
// memory, for the minute they count, and are never written anywhere.
#pragma once

#include <cstdint>
#include <string>

void SetSubmissionsPerMinute(int count);
// True when the address may submit now (and counts this submission).
bool TakeSubmissionSlot(const std::string& address, int64_t nowMilliseconds);
