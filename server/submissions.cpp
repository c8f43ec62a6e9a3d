// One schema and one set of statements for both back ends; the replay's
// bytes, its verified figures, the time and the name are all that is kept.
#include "submissions.h"

#include <cstdlib>
#include <mutex>

#include "core/sha256.h"
#include "store.h"

namespace {

// Keeps submissions as rows of one table and moves each through its states with single SQL
// statements. AddSubmission inserts a row as queued, ClaimSubmission makes it working, and
// FinishSubmission makes it accepted, duplicate or refused, while ReleaseSubmission returns it to
// queued. Boards and ranks are worked out from the accepted rows at each reading. `StoreWhere` is
// shared between threads without a lock, so UseStore has to run before other threads use the
// store; each of them then opens its own connection.
std::string StoreWhere;

// Each version's statements, run once, in order, in one transaction.
const std::vector<std::vector<std::string>> kMigrations = {
    {"CREATE TABLE submissions ("
     " id TEXT PRIMARY KEY,"
     " replay BYTEA NOT NULL,"
     " state TEXT NOT NULL,"
     " reason TEXT NOT NULL DEFAULT '',"
     " mode TEXT NOT NULL DEFAULT '',"
     " difficulty INTEGER NOT NULL DEFAULT 0,"
     " pack TEXT NOT NULL DEFAULT '',"
     " score BIGINT NOT NULL DEFAULT 0,"
     " name TEXT NOT NULL DEFAULT '',"
     " passes BIGINT NOT NULL DEFAULT 0,"
     " submitted_at BIGINT NOT NULL,"
     " claimed_at BIGINT NOT NULL DEFAULT 0)",
     "CREATE INDEX submissions_queue ON submissions (state, submitted_at)",
     "CREATE INDEX submissions_board ON submissions (mode, difficulty, pack, score)"},
    // One entry per game: a submission is keyed by the game's identity once
    // verified, never by its file's bytes alone.
    {"ALTER TABLE submissions ADD COLUMN game TEXT NOT NULL DEFAULT ''",
     "ALTER TABLE submissions ADD COLUMN duplicate_of TEXT NOT NULL DEFAULT ''",
     "CREATE UNIQUE INDEX submissions_game ON submissions (game) WHERE state = 'accepted' AND game <> ''"},
};

// FromRow reads these by position, so a column added or moved here has to change there too.
const char* kColumns = "id, state, reason, mode, difficulty, pack, score, name, passes, submitted_at, game, duplicate_of";

// One connection per thread: no two threads share a handle, so the statements need no lock around
// them.
StoreConn& ThreadConn() {
  thread_local StoreConn conn;
  return conn;
}

// Runs one statement on this thread's connection; a failed one closes the
// connection so that the next statement starts from a fresh one.
StoreResult Run(const std::string& sql, const std::vector<StoreParam>& params = {}) {
  // A statement that breaks a constraint counts as failed too, so it also costs the thread its
  // connection.
  StoreConn& conn = ThreadConn();
  std::string error;
  if (!conn.Handle && !OpenStore(StoreWhere, conn, error)) return {false, error, {}};
  StoreResult result = RunStatement(conn, sql, params);
  if (!result.Ok) CloseStore(conn);
  return result;
}

StoreParam Text(const std::string& s) { return {s, false}; }
StoreParam Number(int64_t n) { return {std::to_string(n), false}; }

// Text that does not start with a number gives 0.
int64_t Whole(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }

// `Rank` is no column and stays 0 here; the callers that need it fill it in.
SubmissionRec FromRow(const std::vector<std::string>& r) {
  SubmissionRec s;
  s.Id = r[0], s.State = r[1], s.Reason = r[2], s.Mode = r[3];
  s.Difficulty = int32_t(Whole(r[4]));
  s.Pack = r[5], s.Score = Whole(r[6]), s.Name = r[7], s.Passes = Whole(r[8]), s.SubmittedAt = Whole(r[9]);
  s.Game = r[10], s.DuplicateOf = r[11];
  return s;
}

// Boards order by score, then the earlier submission, then the id, so a
// rank never depends on the store's whim.
int64_t RankOf(const SubmissionRec& s) {
  // Counts the rows that stand before this one and adds 1. With scores 900, 700 and 700, submitted
  // at 100, 50 and 60, the last has the 900 and the earlier 700 before it: rank 3. A rank of 0
  // means the statement failed.
  StoreResult r = Run(
      "SELECT COUNT(*) FROM submissions WHERE state = 'accepted' AND mode = $1 AND difficulty = $2 AND pack = $3"
      " AND (score > $4 OR (score = $4 AND (submitted_at < $5 OR (submitted_at = $5 AND id < $6))))",
      {Text(s.Mode), Number(s.Difficulty), Text(s.Pack), Number(s.Score), Number(s.SubmittedAt), Text(s.Id)});
  return r.Ok && !r.Rows.empty() ? Whole(r.Rows[0][0]) + 1 : 0;
}

// Uses RunStatement directly, because Run would close the connection on a failure and the
// transaction has to be rolled back on the connection that began it.
bool Migrate(std::string& error) {
  StoreConn& conn = ThreadConn();
  auto fail = [&](const StoreResult& r) {
    error = r.Error;
    RunStatement(conn, "ROLLBACK");
    return false;
  };
  // A back end's lock is either a form of BEGIN, which then opens the transaction itself, or a
  // statement that has to follow a plain BEGIN.
  std::string lock = conn.Backend->MigrationLock;
  StoreResult r = RunStatement(conn, lock.rfind("BEGIN", 0) == 0 ? lock : "BEGIN");
  if (!r.Ok) return fail(r);
  if (lock.rfind("BEGIN", 0) != 0 && !(r = RunStatement(conn, lock)).Ok) return fail(r);
  if (!(r = RunStatement(conn, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")).Ok) return fail(r);
  if (!(r = RunStatement(conn, "SELECT COALESCE(MAX(version), 0) FROM schema_version")).Ok) return fail(r);
  // The stored version is the number of migrations already applied, and so the index of the next
  // one: at version 1 the loop starts with the second entry and records 2. Entries may therefore
  // only be appended, never reordered.
  size_t version = size_t(Whole(r.Rows[0][0]));
  for (size_t v = version; v < kMigrations.size(); ++v) {
    for (const std::string& sql : kMigrations[v])
      if (!(r = RunStatement(conn, sql)).Ok) return fail(r);
    if (!(r = RunStatement(conn, "INSERT INTO schema_version (version) VALUES ($1)", {Number(int64_t(v + 1))})).Ok)
      return fail(r);
  }
  // The version rows are committed together with the changes they describe, so a failure part way
  // leaves neither.
  if (!(r = RunStatement(conn, "COMMIT")).Ok) return fail(r);
  return true;
}

}  // namespace

bool UseStore(const std::string& where, std::string& error) {
  StoreWhere = where;
  StoreConn& conn = ThreadConn();
  // Closes a connection this thread may already hold, which could belong to another store.
  CloseStore(conn);
  if (!OpenStore(where, conn, error)) return false;
  return Migrate(error);
}

bool AddSubmission(const std::string& replay, int64_t now, bool& added, SubmissionRec& rec) {
  std::string id = Sha256Hex(replay);
  // RETURNING gives a row only when the insert took place, and that is what sets `added`. A replay
  // sent before keeps its row and its verdict, and is not queued again.
  StoreResult r = Run(
      "INSERT INTO submissions (id, replay, state, submitted_at) VALUES ($1, $2, 'queued', $3)"
      " ON CONFLICT (id) DO NOTHING RETURNING id",
      {Text(id), {replay, true}, Number(now)});
  if (!r.Ok) return false;
  added = !r.Rows.empty();
  return FindSubmission(id, rec);
}

bool FindSubmission(const std::string& id, SubmissionRec& rec) {
  StoreResult r = Run(std::string("SELECT ") + kColumns + " FROM submissions WHERE id = $1", {Text(id)});
  // An unknown id and a failed statement look the same to the caller.
  if (!r.Ok || r.Rows.empty()) return false;
  rec = FromRow(r.Rows[0]);
  if (rec.State == "accepted") rec.Rank = RankOf(rec);
  return true;
}

int64_t QueuedCount() {
  StoreResult r = Run("SELECT COUNT(*) FROM submissions WHERE state IN ('queued', 'working')");
  return r.Ok ? Whole(r.Rows[0][0]) : 0;
}

bool ClaimSubmission(int64_t now, int64_t staleBefore, std::string& id, std::string& replay) {
  // The connection is opened here, ahead of Run, because the SQL text needs the back end's
  // ClaimClause before Run is called.
  StoreConn& conn = ThreadConn();
  std::string error;
  if (!conn.Handle && !OpenStore(StoreWhere, conn, error)) return false;
  // Picking and marking are one statement. With `now` 1000 and `staleBefore` 950, a row claimed at
  // 940 is taken again and one claimed at 950 is left alone; the new `claimed_at` starts its time
  // afresh.
  StoreResult r = Run(std::string(
                          "UPDATE submissions SET state = 'working', claimed_at = $1 WHERE id = ("
                          " SELECT id FROM submissions WHERE state = 'queued' OR (state = 'working' AND claimed_at < $2)"
                          " ORDER BY submitted_at, id LIMIT 1") +
                          conn.Backend->ClaimClause + ") RETURNING id, replay",
                      {Number(now), Number(staleBefore)});
  if (!r.Ok || r.Rows.empty()) return false;
  id = r.Rows[0][0];
  replay = r.Rows[0][1];
  return true;
}

// Both updates demand the working state, so a worker that comes late cannot overwrite a verdict
// already written; true then still means only that the statement ran. If game G was accepted as
// submission A, another file of G becomes a duplicate with `duplicate_of` A; with no such row it
// is accepted and `duplicate_of` is empty. A write that meets the unique index leaves the row
// working until its claim goes stale.
bool FinishSubmission(const std::string& id, const VerdictRec& v, int64_t now) {
  // A refused replay keeps its reason but not its bytes: it is never shown.
  if (!v.Valid)
    return Run("UPDATE submissions SET state = 'refused', reason = $2, replay = $3 WHERE id = $1 AND state = 'working'",
               {Text(id), Text(v.Reason), {"", true}})
        .Ok;
  // A game accepted before makes this file its duplicate. Two servers that
  // accept the same game at once meet the unique index: the later one's
  // verdict is not written, and the game is verified again and found.
  return Run("UPDATE submissions SET game = $8,"
             " duplicate_of = COALESCE((SELECT o.id FROM submissions o WHERE o.game = $8 AND o.state = 'accepted'), ''),"
             " state = CASE WHEN EXISTS (SELECT 1 FROM submissions o WHERE o.game = $8 AND o.state = 'accepted')"
             " THEN 'duplicate' ELSE 'accepted' END,"
             " mode = $2, difficulty = $3, pack = $4, score = $5, name = $6, passes = $7"
             " WHERE id = $1 AND state = 'working'",
             {Text(id), Text(v.Mode), Number(v.Difficulty), Text(v.Pack), Number(v.Score), Text(v.Name), Number(v.Passes),
              Text(v.Game)})
      .Ok;
}

// `submitted_at` is left alone, so the submission keeps its place in the queue instead of going to
// the end.
bool ReleaseSubmission(const std::string& id) {
  return Run("UPDATE submissions SET state = 'queued' WHERE id = $1 AND state = 'working'", {Text(id)}).Ok;
}

bool ReadBoard(const BoardKey& key, std::vector<SubmissionRec>& rows) {
  // The order has to stay the one RankOf counts by, or a submission's own rank would differ from
  // its place on the board.
  StoreResult r = Run(std::string("SELECT ") + kColumns +
                          " FROM submissions WHERE state = 'accepted' AND mode = $1 AND difficulty = $2 AND pack = $3"
                          " ORDER BY score DESC, submitted_at, id LIMIT " + std::to_string(kBoardLength),
                      {Text(key.Mode), Number(key.Difficulty), Text(key.Pack)});
  rows.clear();
  for (const auto& row : r.Rows) {
    rows.push_back(FromRow(row));
    // Taken after the push, so the first row gets rank 1.
    rows.back().Rank = int64_t(rows.size());
  }
  return r.Ok;
}

bool ListBoards(std::vector<BoardKey>& boards) {
  // A board exists only through its accepted rows. Descending mode order puts "modern" before
  // "classic".
  StoreResult r = Run(
      "SELECT DISTINCT mode, difficulty, pack FROM submissions WHERE state = 'accepted' ORDER BY mode DESC, pack, difficulty");
  boards.clear();
  for (const auto& row : r.Rows) boards.push_back({row[0], int32_t(Whole(row[1])), row[2]});
  return r.Ok;
}

bool ReadAcceptedReplay(const std::string& id, std::string& replay) {
  // The state is part of the condition, so the id of a queued, refused or duplicate submission
  // gives false.
  StoreResult r = Run("SELECT replay FROM submissions WHERE id = $1 AND state = 'accepted'", {Text(id)});
  if (!r.Ok || r.Rows.empty()) return false;
  replay = r.Rows[0][0];
  return true;
}

bool ReadAllAccepted(std::vector<SubmissionRec>& rows) {
  StoreResult r = Run(std::string("SELECT ") + kColumns + " FROM submissions WHERE state = 'accepted' ORDER BY id");
  rows.clear();
  for (const auto& row : r.Rows) rows.push_back(FromRow(row));
  return r.Ok;
}
