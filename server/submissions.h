// The submissions table: the queue of replays waiting for the verifier and,
// once verified, the boards. Every function uses the calling thread's own
// connection to the store, opened on first use and reopened after a failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "verifier.h"

struct SubmissionRec {
  std::string Id;     // the SHA-256 of the replay's bytes
  // queued, working, accepted, refused, or duplicate: another file of a game
  // accepted before (DuplicateOf), re-encoded, re-dated or renamed
  std::string State;
  std::string Reason;
  std::string Mode;
  int32_t Difficulty = 0;
  std::string Pack;
  int64_t Score = 0;
  std::string Name;
  int64_t Passes = 0;
  int64_t SubmittedAt = 0;  // seconds since 1970
  int64_t Rank = 0;         // place in its board, for accepted ones
  std::string Game;         // the game's identity, once verified
  std::string DuplicateOf;  // the accepted submission of the same game
};

struct BoardKey {
  std::string Mode;
  int32_t Difficulty = 0;
  std::string Pack;
};

inline constexpr int kBoardLength = 100;

// Where the store is; opens it once and creates or migrates its tables.
bool UseStore(const std::string& where, std::string& error);
// Queues a replay. Sets `added` when it was new; either way `rec` is the
// stored submission's state.
bool AddSubmission(const std::string& replay, int64_t now, bool& added, SubmissionRec& rec);
bool FindSubmission(const std::string& id, SubmissionRec& rec);
int64_t QueuedCount();
// Takes the oldest queued submission, or one whose worker has not finished
// it since `staleBefore` (the worker died). False when there is none.
bool ClaimSubmission(int64_t now, int64_t staleBefore, std::string& id, std::string& replay);
bool FinishSubmission(const std::string& id, const VerdictRec& verdict, int64_t now);
// The verifier could not run: back into the queue.
bool ReleaseSubmission(const std::string& id);
bool ReadBoard(const BoardKey& key, std::vector<SubmissionRec>& rows);
bool ListBoards(std::vector<BoardKey>& boards);
bool ReadAcceptedReplay(const std::string& id, std::string& replay);
// Every accepted submission of every board: what the fault checks count.
bool ReadAllAccepted(std::vector<SubmissionRec>& rows);
