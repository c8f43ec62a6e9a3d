// SQLite: one file in write-ahead mode, each thread its own connection,
// writers waiting for each other rather than failing.
#include <sqlite3.h>

#include "store.h"

namespace {

void* OpenSqlite(const std::string& where, std::string& error) {
  sqlite3* db = nullptr;
  // NOMUTEX leaves out SQLite's own locking of the connection, so one handle must not be used by
  // two threads at once; ThreadConn keeps one per thread.
  if (sqlite3_open_v2(where.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // The handle is normally set even on failure and holds the message; it is null only when it
    // could not be allocated. sqlite3_close accepts null.
    error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 10000);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  return db;
}

void CloseSqlite(void* handle) { sqlite3_close(static_cast<sqlite3*>(handle)); }

bool Bind(sqlite3_stmt* stmt, const std::vector<StoreParam>& params) {
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite treats $1 as a name, so the position is looked up; the first parameter binds to "$1"
    // however often the statement repeats it. An index of 0 means the statement does not use that
    // parameter.
    int index = sqlite3_bind_parameter_index(stmt, ("$" + std::to_string(i + 1)).c_str());
    if (index == 0) continue;
    const StoreParam& p = params[i];
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement does not depend on the
    // caller's strings.
    int rc = p.Bytes ? sqlite3_bind_blob(stmt, index, p.Value.data(), int(p.Value.size()), SQLITE_TRANSIENT)
                     : sqlite3_bind_text(stmt, index, p.Value.data(), int(p.Value.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

std::string Column(sqlite3_stmt* stmt, int col) {
  // The blob is asked for before its size, since this call may convert the value, such as an
  // integer to its digits. NULL and zero-length blobs both give a null pointer, hence the empty
  // string.
  const void* data = sqlite3_column_blob(stmt, col);
  int size = sqlite3_column_bytes(stmt, col);
  return data ? std::string(static_cast<const char*>(data), size_t(size)) : std::string();
}

StoreResult RunSqlite(void* handle, const std::string& sql, const std::vector<StoreParam>& params) {
  sqlite3* db = static_cast<sqlite3*>(handle);
  StoreResult result;
  sqlite3_stmt* stmt = nullptr;
  // Bind runs only after a successful prepare. Both failures share this exit: the message is
  // copied first, and finalize accepts the null statement a failed prepare leaves.
  if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK || !Bind(stmt, params)) {
    result.Error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return result;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int col = 0; col < sqlite3_column_count(stmt); ++col) row.push_back(Column(stmt, col));
    result.Rows.push_back(std::move(row));
  }
  // Stepping ends with DONE on success; any other code, such as a lock not gained in time, is a
  // failure.
  result.Ok = rc == SQLITE_DONE;
  if (!result.Ok) result.Error = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return result;
}

}  // namespace

// No claim clause is needed because SQLite admits one writer at a time. BEGIN IMMEDIATE takes the
// write lock at once and opens the transaction itself, which Migrate recognises by its first word.
const StoreBackend SqliteBackend = {"sqlite", OpenSqlite, CloseSqlite, RunSqlite, "", "BEGIN IMMEDIATE"};
