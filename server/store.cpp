// The back end is chosen once, from the form of the store's address.
#include "store.h"

const StoreBackend& BackendFor(const std::string& where) {
  // rfind with position 0 tests only the start of the text, so it works as a prefix check.
  if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0) return PostgresBackend;
  return SqliteBackend;
}

bool OpenStore(const std::string& where, StoreConn& conn, std::string& error) {
  // Backend stays set even when opening fails or the connection is closed later; only Handle tells
  // whether it is open.
  conn.Backend = &BackendFor(where);
  conn.Handle = conn.Backend->Open(where, error);
  return conn.Handle != nullptr;
}

void CloseStore(StoreConn& conn) {
  if (conn.Handle) conn.Backend->Close(conn.Handle);
  // Clearing the handle makes a second close do nothing.
  conn.Handle = nullptr;
}

StoreResult RunStatement(StoreConn& conn, const std::string& sql, const std::vector<StoreParam>& params) {
  if (!conn.Handle) return {false, "the store is not open", {}};
  return conn.Backend->Run(conn.Handle, sql, params);
}
