#pragma once

#include "platform/dao.h"
#include "platform/failure.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// What the connection and the recordsets share: the engine's handles and
// statements, and its failures in the layer's numbers.
namespace dao::engine {

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

std::string upperAscii(std::string_view text);
// A table or field name quoted for SQL.
std::string quotedName(std::string_view name);

[[noreturn]] void failClosed();
// The connection's last failure, numbered as the engine numbered its own.
Failure engineFailure(sqlite3* db);
// Exactly one statement; anything else in the text fails with QuerySyntax.
Statement prepare(sqlite3* db, std::string_view sql);
// Runs a statement that returns no rows.
void run(sqlite3* db, sqlite3_stmt* statement);
void bind(sqlite3* db, sqlite3_stmt* statement, int index, const Value& value);
// The value as stored, of the kind SQLite stored it as.
Value storedValue(sqlite3_stmt* statement, int column);
// The declared type gives the value its kind; a computed column (no declared type)
// or a stored value that does not fit the type keeps the stored value's kind.
Value columnValue(sqlite3_stmt* statement, int column, const std::string& declared);

struct Column {
    std::string name;
    std::string declared; // upper case; empty for a computed column
};

struct TableName {
    std::string name; // as the schema spells it
    bool isTable = false;
};

// The table or query of that name, if there is one.
std::optional<TableName> findTable(sqlite3* db, std::string_view name);

} // namespace dao::engine

// The open file, shared by the database and the recordsets opened on it.
struct dao::Database::Connection {
    sqlite3* db = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    void close();
    // Fails with ObjectClosed once closed.
    sqlite3* handle() const;
};
