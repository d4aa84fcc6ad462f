/*
 * Turns SQLite's C calls into the values and exceptions the recordsets work with. A query text
 * goes through prepare, bind fills its parameters, run or the caller's own stepping executes it,
 * and columnValue converts each cell read. A failed call throws a Failure whose code and message
 * engineFailure takes from the connection, so it has to be asked before another call on that
 * connection replaces them. Statements finalize themselves when they go out of scope, also during
 * a throw.
 */
#include "platform/dao_engine.h"

#include "platform/dao_sql.h"

#include <sqlite3.h>

namespace dao {

using namespace failure_number;

namespace {

// The engine's own words for a refused duplicate; callers show or log it as is.
constexpr const char* DuplicateKeyText =
    "The changes you requested to the table were not successful because they would create "
    "duplicate values in the index, primary key, or relationship. Change the data in the field "
    "or fields that contain duplicate data, remove the index, or redefine the index to permit "
    "duplicate entries and try again.";

} // namespace

namespace engine {

void StatementCloser::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Bytes outside a to z pass through unchanged whatever the locale, so UTF-8 text survives.
// Declared types are folded this way, which lets columnValue compare them with upper-case names:
// "Date" becomes "DATE".
std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string quotedName(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        // A quote inside the name is doubled so that it does not end the identifier: a"b becomes
        // "a""b".
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

[[noreturn]] void failClosed() {
    throw Failure(ObjectClosed, "Object invalid or no longer set.");
}

Failure engineFailure(sqlite3* db) {
    // The extended code is needed because the primary code is the same SQLITE_CONSTRAINT for a
    // duplicate as for a NOT NULL or CHECK violation.
    const int code = sqlite3_extended_errcode(db);
    const std::string message = sqlite3_errmsg(db);
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        return Failure(DuplicateKey, DuplicateKeyText);
    }
    // The low byte is the primary code, so variants fall in with their family:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Failure(Locked, "Could not update; currently locked (" + message + ").");
    case SQLITE_READONLY:
        return Failure(ReadOnly,
                       "Cannot update. Database or object is read-only (" + message + ").");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Failure(NotADatabase,
                       "The database file is damaged or is not a database (" + message + ").");
    default:
        return Failure(EngineFailure, "Database engine failure: " + message);
    }
}

Statement prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int prepared =
        sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    // Owned before any check, so the throws below cannot leak it.
    Statement statement(raw);
    if (prepared != SQLITE_OK) {
        // Preparing reads the schema, so a locked or damaged file can already fail here; only a
        // plain SQLITE_ERROR is blamed on the text.
        if ((prepared & 0xff) != SQLITE_ERROR) {
            throw engineFailure(db);
        }
        const std::string message = sqlite3_errmsg(db);
        // SQLite reports a missing table with the same code as a syntax error, so only the message
        // tells them apart.
        constexpr std::string_view NoSuchTable = "no such table: ";
        if (message.starts_with(NoSuchTable)) {
            throw Failure(TableNotFound,
                          "The database engine cannot find the input table or query '" +
                              message.substr(NoSuchTable.size()) +
                              "'. Make sure it exists and that its name is spelled "
                              "correctly.");
        }
        throw Failure(QuerySyntax, "Syntax error in query expression '" + std::string(sql) +
                                       "': " + message + ".");
    }
    // The tail starts after the first statement: "SELECT 1; ;" passes, "SELECT 1; SELECT 2" is
    // refused. Empty or comment-only text prepares without error but yields no statement, hence
    // the null check.
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (!statement || rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        throw Failure(QuerySyntax, "Syntax error in query expression '" + std::string(sql) +
                                       "': one query expected.");
    }
    return statement;
}

void run(sqlite3* db, sqlite3_stmt* statement) {
    int stepped = sqlite3_step(statement);
    while (stepped == SQLITE_ROW) {
        stepped = sqlite3_step(statement);
    }
    if (stepped != SQLITE_DONE) {
        throw engineFailure(db);
    }
}

// Parameter indexes start at 1. Dates and times are written as text, which columnValue turns back
// by the column's declared type.
void bind(sqlite3* db, sqlite3_stmt* statement, int index, const Value& value) {
    int bound = SQLITE_OK;
    switch (value.kind()) {
    case Value::Kind::Null:
        bound = sqlite3_bind_null(statement, index);
        break;
    case Value::Kind::Boolean:
        bound = sqlite3_bind_int(statement, index, *value.boolean() ? 1 : 0);
        break;
    case Value::Kind::Whole:
        bound = sqlite3_bind_int64(statement, index, *value.whole());
        break;
    case Value::Kind::Floating:
        bound = sqlite3_bind_double(statement, index, *value.number());
        break;
    case Value::Kind::Text: {
        const std::string text = value.text();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local string is gone before the
        // statement is stepped.
        bound = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
        break;
    }
    case Value::Kind::Date:
    case Value::Kind::Time: {
        const std::string text = value.kind() == Value::Kind::Date ? sql::storedText(*value.date())
                                                                   : sql::storedText(*value.time());
        bound = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
        break;
    }
    }
    if (bound != SQLITE_OK) {
        throw engineFailure(db);
    }
}

Value storedValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return Value(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(statement, column));
    default: {
        // The text is fetched before its size because that call may convert the cell, and the size
        // must be that of the converted bytes. Blobs also take this path; a null pointer gives an
        // empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        return Value(std::string(text ? text : "", text ? static_cast<std::size_t>(size) : 0));
    }
    }
}

Value columnValue(sqlite3_stmt* statement, int column, const std::string& declared) {
    Value stored = storedValue(statement, column);
    if (stored.kind() == Value::Kind::Text) {
        const std::string text = stored.text();
        if (declared == "DATE") {
            // Text that does not parse falls through and is returned as it was stored.
            if (const auto date = sql::parseStoredDate(text)) {
                return Value(*date);
            }
        } else if (declared == "TIME") {
            if (const auto time = sql::parseTime(text)) {
                return Value(*time);
            }
        }
        return stored;
    }
    // A flag is bound as 1 or 0 and comes back as an integer, so the declared type restores it.
    // Text in such a column has already been returned above.
    if (declared == "BOOLEAN" && !stored.isNull()) {
        if (const auto flag = stored.boolean()) {
            return Value(*flag);
        }
    }
    if (declared == "TEXT" && !stored.isNull()) {
        return Value(stored.text());
    }
    return stored;
}

std::optional<TableName> findTable(sqlite3* db, std::string_view name) {
    // COLLATE NOCASE folds ASCII letters only, as the engine matches names.
    const Statement statement = prepare(
        db, "SELECT name, type FROM sqlite_schema WHERE type IN ('table', 'view') AND name = ?1 "
            "COLLATE NOCASE");
    bind(db, statement.get(), 1, Value(name));
    const int stepped = sqlite3_step(statement.get());
    if (stepped == SQLITE_DONE) {
        return std::nullopt;
    }
    if (stepped != SQLITE_ROW) {
        throw engineFailure(db);
    }
    // For a view isTable is false, and OpenRecordset then loads its rows without making them
    // editable.
    return TableName{storedValue(statement.get(), 0).text(),
                     storedValue(statement.get(), 1).text() == "table"};
}

} // namespace engine

Database::Connection::~Connection() {
    close();
}

// Clearing the pointer makes a second call, such as the destructor's, do nothing. sqlite3_close_v2
// puts off the real close until outstanding statements are finalized.
void Database::Connection::close() {
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
}

// Recordsets share the connection and ask for the handle whenever they need the file, so closing
// it makes their next read or write fail. Rows already in memory can still be browsed.
sqlite3* Database::Connection::handle() const {
    if (!db) {
        engine::failClosed();
    }
    return db;
}

} // namespace dao
