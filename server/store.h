// The store of submissions: SQLite in a file, or PostgreSQL by connection
// string. One set of SQL texts runs on both; a back end only opens, runs a
// parameterised statement and closes.
#pragma once

#include <string>
#include <vector>

struct StoreParam {
  std::string Value;
  bool Bytes = false;  // bound as binary data rather than text
};

struct StoreResult {
  bool Ok = false;
  std::string Error;
  std::vector<std::vector<std::string>> Rows;  // every value as text; binary columns as their bytes
};

struct StoreBackend {
  const char* Name;
  void* (*Open)(const std::string& where, std::string& error);
  void (*Close)(void* handle);
  StoreResult (*Run)(void* handle, const std::string& sql, const std::vector<StoreParam>& params);
  // Appended to the statement that picks the next queued submission, so
  // that several server processes never pick the same one.
  const char* ClaimClause;
  // Run first in the migration's transaction: one server at a time migrates.
  const char* MigrationLock;
};

struct StoreConn {
  const StoreBackend* Backend = nullptr;
  void* Handle = nullptr;
};

// "postgresql://..." or "postgres://..." is PostgreSQL, anything else a SQLite file.
const StoreBackend& BackendFor(const std::string& where);
bool OpenStore(const std::string& where, StoreConn& conn, std::string& error);
void CloseStore(StoreConn& conn);
StoreResult RunStatement(StoreConn& conn, const std::string& sql, const std::vector<StoreParam>& params = {});

extern const StoreBackend SqliteBackend;
extern const StoreBackend PostgresBackend;
