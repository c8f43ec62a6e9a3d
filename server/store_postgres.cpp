// PostgreSQL through libpq: text parameters, binary ones for the replay
// bytes, and bytea columns turned back into bytes.
#include <libpq-fe.h>

#include "store.h"

namespace {

// Columns of this type arrive as hexadecimal text and are decoded by Unhex.
constexpr Oid kByteaType = 17;

void* OpenPostgres(const std::string& where, std::string& error) {
  PGconn* conn = PQconnectdb(where.c_str());
  // libpq returns a connection object for a failed attempt as well. It holds the message, so that
  // is copied before PQfinish frees it.
  if (PQstatus(conn) != CONNECTION_OK) {
    error = PQerrorMessage(conn);
    PQfinish(conn);
    return nullptr;
  }
  PQexec(conn, "SET client_min_messages = warning");
  return conn;
}

void ClosePostgres(void* handle) { PQfinish(static_cast<PGconn*>(handle)); }

// Decodes bytea's hexadecimal text form, two digits to a byte: "\x4f" gives 4 << 4 | 15, which is
// 79. Text without the \x prefix gives an empty result.
std::string Unhex(const char* text, size_t size) {
  std::string bytes;
  if (size < 2 || text[0] != '\\' || text[1] != 'x') return bytes;
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (size_t i = 2; i + 1 < size; i += 2) bytes += char(nibble(text[i]) << 4 | nibble(text[i + 1]));
  return bytes;
}

StoreResult RunPostgres(void* handle, const std::string& sql, const std::vector<StoreParam>& params) {
  PGconn* conn = static_cast<PGconn*>(handle);
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
  for (const StoreParam& p : params) {
    values.push_back(p.Value.data());
    lengths.push_back(int(p.Value.size()));
    formats.push_back(p.Bytes ? 1 : 0);
  }
  // Text values are passed as C strings, so each has its terminator.
  std::vector<std::string> texts;
  // Needed for correctness, not just speed: `values` keeps pointers into these strings, and a
  // reallocation would move short strings together with their characters.
  texts.reserve(params.size());
  for (size_t i = 0; i < params.size(); ++i)
    if (!params[i].Bytes) values[i] = texts.emplace_back(params[i].Value).c_str();
  // The null type list lets the server infer each parameter's type from the statement, so numbers
  // can be sent as text. The final 0 asks for results as text. Lengths count only for the binary
  // parameters.
  PGresult* res = PQexecParams(conn, sql.c_str(), int(params.size()), nullptr, values.data(), lengths.data(),
                               formats.data(), 0);
  StoreResult result;
  ExecStatusType status = PQresultStatus(res);
  // A statement that returns no rows reports COMMAND_OK and one that can return rows TUPLES_OK,
  // even with none found.
  result.Ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  if (!result.Ok) result.Error = PQerrorMessage(conn);
  for (int r = 0; result.Ok && r < PQntuples(res); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < PQnfields(res); ++c) {
      const char* text = PQgetvalue(res, r, c);
      size_t size = size_t(PQgetlength(res, r, c));
      row.push_back(PQftype(res, c) == kByteaType ? Unhex(text, size) : std::string(text, size));
    }
    result.Rows.push_back(std::move(row));
  }
  // Frees the memory behind PQgetvalue's pointers, so the rows must have been copied by now.
  PQclear(res);
  if (PQstatus(conn) != CONNECTION_OK) result.Error = "connection lost: " + result.Error;
  return result;
}

}  // namespace

// SKIP LOCKED makes a second claimer pass over a row being claimed. The advisory lock lasts until
// its transaction ends, which is why Migrate sends BEGIN before it.
const StoreBackend PostgresBackend = {"postgresql", OpenPostgres, ClosePostgres, RunPostgres,
                                      " FOR UPDATE SKIP LOCKED", "SELECT pg_advisory_xact_lock(4242)"};
