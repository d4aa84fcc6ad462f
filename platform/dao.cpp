/*
 * Presents an SQLite file as a database, transactions and recordsets with a cursor, and turns
 * engine errors into numbered Failures. Database::Open checks the file and makes a Connection that
 * its recordsets share, so closing the database closes it for them too. OpenRecordset either reads
 * its source whole or, for a dynaset on a table, reads batches by rowid as the cursor moves.
 * Stored values gain their kind in columnValue. On the way back setField converts them with
 * convertForColumn and holds them as pending until Update binds them into an INSERT or UPDATE.
 */
#include "platform/dao.h"

#include "platform/dao_sql.h"
#include "platform/failure.h"
#include "platform/numbers.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

namespace dao {

using namespace failure_number;

namespace {

// The engine's own words for a refused duplicate; callers show or log it as is.
constexpr const char* DuplicateKeyText =
    "The changes you requested to the table were not successful because they would create "
    "duplicate values in the index, primary key, or relationship. Change the data in the field "
    "or fields that contain duplicate data, remove the index, or redefine the index to permit "
    "duplicate entries and try again.";

// Opens overlap (a window's operation may open the file while another holds it);
// waiting a little for a lock beats failing at once. Another program may hold
// the file for long, though: a call waits no longer than this for it, so that a
// held file costs a window a moment and never freezes it, and polls keep their
// rhythm.
constexpr int BusyTimeoutMs = 200;

// Finalizes a statement however its scope is left, a throw included. A query left unfinished would
// keep its read lock on the file.
struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Folds ASCII letters only, whatever the locale. Declared column types pass through here, which is
// why the type checks can compare with upper-case literals such as "DATE".
std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// Quotes a table or column name for SQL, doubling any quote inside it: a"b becomes "a""b". Names
// cannot be bound as parameters, so those put into SQL text here go through this function.
std::string quotedName(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

[[noreturn]] void failClosed() {
    throw Failure(ObjectClosed, "Object invalid or no longer set.");
}

// Reads the connection's most recent error, so it has to be called straight after the call that
// failed, before another engine call replaces the code and message.
Failure engineFailure(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db);
    const std::string message = sqlite3_errmsg(db);
    // Only these two extended codes count as a duplicate. Another broken constraint, such as a
    // missing required value, ends in the default case as EngineFailure.
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        return Failure(DuplicateKey, DuplicateKeyText);
    }
    // The low byte is the primary code, so extended variants share a case: SQLITE_BUSY_SNAPSHOT is
    // 517, and 517 & 0xff is 5, SQLITE_BUSY.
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

// Compiles exactly one statement. Text with no statement in it, or with a second one after the
// first, is a syntax failure, so nothing behind the first statement is silently dropped.
Statement prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int prepared =
        sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    // Ownership passes to the closer before any check, so the throws below cannot leak the
    // statement.
    Statement statement(raw);
    if (prepared != SQLITE_OK) {
        // Mistakes in the SQL text come back as SQLITE_ERROR. Other codes, such as a lock met
        // while the schema is read, keep their own failure number through engineFailure.
        if ((prepared & 0xff) != SQLITE_ERROR) {
            throw engineFailure(db);
        }
        const std::string message = sqlite3_errmsg(db);
        // SQLite gives a missing table the same code as a syntax error, so the start of the
        // message is what tells them apart.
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
    // What follows the compiled statement may be blanks and semicolons only: "SELECT 1; " passes,
    // "SELECT 1; SELECT 2" does not.
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (!statement || rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        throw Failure(QuerySyntax, "Syntax error in query expression '" + std::string(sql) +
                                       "': one query expected.");
    }
    return statement;
}

// Runs a statement that returns no rows.
void run(sqlite3* db, sqlite3_stmt* statement) {
    int stepped = sqlite3_step(statement);
    // Rows that come back all the same are stepped past, because the statement has finished only
    // at SQLITE_DONE.
    while (stepped == SQLITE_ROW) {
        stepped = sqlite3_step(statement);
    }
    if (stepped != SQLITE_DONE) {
        throw engineFailure(db);
    }
}

// Binds a value by its kind; index counts from 1, as SQLite does. Booleans go in as 1 or 0, and
// dates and times as the text that sql::storedText makes, which columnValue parses again when
// reading.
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
        // SQLITE_TRANSIENT makes SQLite copy the text. The local string is gone by the time the
        // statement is stepped, so a plain pointer to it would dangle.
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

// Reads a column by the type the engine actually stored, without regard to the declared type.
// Anything that is not null, integer or floating comes back as text, blobs included.
Value storedValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return Value(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(statement, column));
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // The size is asked for after sqlite3_column_text, so it counts the bytes of the text that
        // call produced. Using the size instead of a terminator keeps embedded zero bytes.
        const int size = sqlite3_column_bytes(statement, column);
        return Value(std::string(text ? text : "", text ? static_cast<std::size_t>(size) : 0));
    }
    }
}

// The declared type gives the value its kind; a computed column (no declared type)
// or a stored value that does not fit the type keeps the stored value's kind.
Value columnValue(sqlite3_stmt* statement, int column, const std::string& declared) {
    // Text is settled first and returns from its own block, so the BOOLEAN and TEXT rules further
    // down meet only numbers and null. A DATE field holding text that does not parse therefore
    // reads as that text and raises no failure.
    Value stored = storedValue(statement, column);
    if (stored.kind() == Value::Kind::Text) {
        const std::string text = stored.text();
        if (declared == "DATE") {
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
    if (declared == "BOOLEAN" && !stored.isNull()) {
        if (const auto flag = stored.boolean()) {
            return Value(*flag);
        }
    }
    // A number held in a TEXT column reads as its text, 7 as "7", so callers get one kind from
    // such a column.
    if (declared == "TEXT" && !stored.isNull()) {
        return Value(stored.text());
    }
    return stored;
}

[[noreturn]] void conversionFailure(const Value& value, std::string_view field,
                                    std::string_view declared) {
    // Text is shown in quotes, so the message tells the text '12' from the number 12.
    const std::string shown =
        value.kind() == Value::Kind::Text ? "'" + value.text() + "'" : value.text();
    throw Failure(ConversionFailed, "Data type conversion error: " + shown +
                                        " cannot be stored in field '" + std::string(field) +
                                        "' (" + std::string(declared) + ").");
}

} // namespace

// Turns an assigned value into the kind its column holds, or fails with ConversionFailed naming
// the field. setField calls it, so a bad value is refused at the assignment and not at Update.
// Null passes for any type; whether the column accepts it is left to the engine. The declared type
// must be in upper case, as readColumns leaves it.
Value convertForColumn(const Value& value, std::string_view field, std::string_view declared) {
    using Kind = Value::Kind;
    if (value.isNull()) {
        return value;
    }
    const Kind kind = value.kind();
    if (declared == "DATE") {
        if (kind == Kind::Date) {
            return value;
        }
        if (kind == Kind::Text) {
            // Assigned text is read by a different parser from the one columnValue uses:
            // parseDayFirstDate here, parseStoredDate for text out of the file. Swapping them
            // would change which texts count as dates.
            if (const auto date = sql::parseDayFirstDate(value.text())) {
                return Value(*date);
            }
        }
        conversionFailure(value, field, declared);
    }
    if (declared == "TIME") {
        if (kind == Kind::Time) {
            return value;
        }
        if (kind == Kind::Text) {
            if (const auto time = sql::parseTime(value.text())) {
                return Value(*time);
            }
        }
        conversionFailure(value, field, declared);
    }
    if (declared == "SMALLINT" || declared == "INTEGER") {
        std::optional<std::int64_t> whole;
        // Both types go through Value::number, so numeric text is accepted too, while a Boolean, a
        // date or a time has no number and is refused. The result is held as a Whole value
        // whatever the column's width.
        if (declared == "SMALLINT") {
            if (const auto small = value.toInt16()) {
                whole = *small;
            }
        } else if (const auto large = value.toInt32()) {
            whole = *large;
        }
        if (whole) {
            return Value(*whole);
        }
        conversionFailure(value, field, declared);
    }
    if (declared == "BOOLEAN") {
        // Numbers become false for 0 and true otherwise. Text must be True or False, so "yes" is
        // refused.
        if (const auto flag = value.boolean()) {
            return Value(*flag);
        }
        conversionFailure(value, field, declared);
    }
    if (declared == "TEXT") {
        return Value(value.text());
    }
    // Other declared types, and columns without one, take the value with the kind it came with.
    return value;
}

namespace {

// Adapts sql::compareAsRead to SQLite's collation callback. The engine passes lengths in bytes and
// need not end the texts with a zero, hence the views built from pointer and size.
int readingCollation(void*, int leftSize, const void* left, int rightSize, const void* right) {
    return sql::compareAsRead(
        std::string_view(static_cast<const char*>(left), static_cast<std::size_t>(leftSize)),
        std::string_view(static_cast<const char*>(right), static_cast<std::size_t>(rightSize)));
}

void execute(sqlite3* db, const char* sql) {
    const Statement statement = prepare(db, sql);
    run(db, statement.get());
}

// The SQL function Format(value, 'Short Time'), which Open registers. Null stays null and a time
// is cut to the first five characters of its stored form. Any other format name is an SQL error,
// which surfaces when the query is stepped.
void formatFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* format = reinterpret_cast<const char*>(sqlite3_value_text(arguments[1]));
    if (!format || !sql::sameName(format, "Short Time")) {
        sqlite3_result_error(context, "Format: only 'Short Time' is known", -1);
        return;
    }
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const std::string text = raw ? raw : "";
    if (const auto time = sql::parseTime(text)) {
        const std::string shortTime = sql::storedText(*time).substr(0, 5);
        // SQLite copies the result, since the local string ends with this call.
        sqlite3_result_text(context, shortTime.c_str(), -1, SQLITE_TRANSIENT);
        return;
    }
    // Not a time: the value as it stands, like Format of a plain text.
    sqlite3_result_text(context, text.c_str(), -1, SQLITE_TRANSIENT);
}

struct Column {
    std::string name;
    std::string declared; // upper case; empty for a computed column
};

// A view is found as well but has isTable false. OpenRecordset uses that to decide whether the
// source can be edited through its rowids.
struct TableName {
    std::string name; // as the schema spells it
    bool isTable = false;
};

// Looks a table or view up by name and returns nullopt when there is none. The name is bound as a
// parameter, so it needs no quoting here and may be any text, even a whole query.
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
    return TableName{storedValue(statement.get(), 0).text(),
                     storedValue(statement.get(), 1).text() == "table"};
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives 0.3 and not
// 0.30000000000000004.
std::string formatFloating(double value) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.15g", value);
    std::string text = buffer.data();
    if (text.find_first_of("eE") == std::string::npos) {
        return text;
    }
    // Very large or small: plain decimals, no exponent.
    std::array<char, 400> wide{};
    // For example 1e20 first comes out as "1e+20" and is written again as 1 followed by twenty
    // zeros; 0.00001 likewise loses its "1e-05". A finite double needs fewer than 400 characters
    // in this form, so the buffer holds it.
    const auto result =
        std::to_chars(wide.data(), wide.data() + wide.size(), value, std::chars_format::fixed);
    return std::string(wide.data(), result.ptr);
}

} // namespace

// ---- Value

Value::Kind Value::kind() const {
    // The variant's index is the kind, so the enumerators of Kind and the alternatives of m_value
    // must stay in the same order. Reordering one alone would make the std::get calls throw.
    return static_cast<Kind>(m_value.index());
}

// The display form of a value. A date is day first, 5 March 2024 being "05/03/2024", which need
// not be the form written to the file; bind uses sql::storedText for that. Null gives the empty
// text, so a caller that must tell the two apart has to ask isNull.
std::string Value::text() const {
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Boolean:
        return std::get<bool>(m_value) ? "True" : "False";
    case Kind::Whole:
        return std::to_string(std::get<std::int64_t>(m_value));
    case Kind::Floating:
        return formatFloating(std::get<double>(m_value));
    case Kind::Text:
        return std::get<std::string>(m_value);
    case Kind::Date: {
        const auto& date = std::get<dao::Date>(m_value);
        std::array<char, 32> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "%02d/%02d/%04d", date.day, date.month,
                      date.year);
        return buffer.data();
    }
    case Kind::Time:
        return sql::storedText(std::get<dao::Time>(m_value));
    }
    return {};
}

// Whole and floating values convert directly, and text counts if parseNumber accepts it. Booleans,
// dates, times and null have no number; that is what makes convertForColumn refuse them for
// integer columns.
std::optional<double> Value::number() const {
    switch (kind()) {
    case Kind::Whole:
        return static_cast<double>(std::get<std::int64_t>(m_value));
    case Kind::Floating:
        return std::get<double>(m_value);
    case Kind::Text:
        return parseNumber(std::get<std::string>(m_value));
    default:
        return std::nullopt;
    }
}

// Gives the integer only when the value already is one. Nothing is converted, so a floating 3.0 or
// the text "3" yields nullopt.
std::optional<std::int64_t> Value::whole() const {
    if (kind() == Kind::Whole) {
        return std::get<std::int64_t>(m_value);
    }
    return std::nullopt;
}

std::optional<std::int16_t> Value::toInt16() const {
    const auto value = number();
    // The leading :: picks the free function from the numbers header; without it the name would
    // find this member, which takes no argument.
    return value ? ::toInt16(*value) : std::nullopt;
}

std::optional<std::int32_t> Value::toInt32() const {
    const auto value = number();
    return value ? ::toInt32(*value) : std::nullopt;
}

// A number is true unless it is 0, so -1 and 1 both count as true. Text that is neither True nor
// False gives nullopt, as do null, dates and times.
std::optional<bool> Value::boolean() const {
    switch (kind()) {
    case Kind::Boolean:
        return std::get<bool>(m_value);
    case Kind::Whole:
    case Kind::Floating:
        return *number() != 0.0;
    case Kind::Text:
        if (sql::sameName(std::get<std::string>(m_value), "True")) {
            return true;
        }
        if (sql::sameName(std::get<std::string>(m_value), "False")) {
            return false;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<dao::Date> Value::date() const {
    if (kind() == Kind::Date) {
        return std::get<dao::Date>(m_value);
    }
    return std::nullopt;
}

std::optional<dao::Time> Value::time() const {
    if (kind() == Kind::Time) {
        return std::get<dao::Time>(m_value);
    }
    return std::nullopt;
}

// ---- Database

struct Database::Connection {
    // Null once closed. Database and its recordsets share this object and not the bare handle, so
    // a close through one of them is seen by the others.
    sqlite3* db = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }

    void close() {
        if (db) {
            // The v2 call lets the engine put off the real close until statements still in use are
            // finalized.
            sqlite3_close_v2(db);
            db = nullptr;
        }
    }
    // Engine work on an existing connection gets its handle here, so use after a close ends in an
    // ObjectClosed failure and not in a call on a null pointer.
    sqlite3* handle() const {
        if (!db) {
            failClosed();
        }
        return db;
    }
};

Database::Database() = default;
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::Database(std::shared_ptr<Connection> connection) : m_connection(std::move(connection)) {}

// Opens an existing, non-empty regular file for reading and writing. A missing file fails with
// FileNotFound and one that is no database with NotADatabase, while a file locked by someone else
// keeps its Locked failure, so a caller can tell when trying again makes sense.
Database Database::Open(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        throw Failure(FileNotFound, "Could not find file '" + file.string() + "'.");
    }
    const std::string cannotOpen =
        "Cannot open database '" + file.string() +
        "'. It may not be a database that your application recognizes, or the file may be "
        "corrupt.";
    // An empty file would open as an empty database; it is no database of ours.
    if (!std::filesystem::is_regular_file(status) || std::filesystem::file_size(file, error) == 0) {
        throw Failure(NotADatabase, cannotOpen);
    }
    // The Connection exists before the open call because SQLite may hand back a handle even when
    // opening fails; its destructor then closes that handle too.
    auto connection = std::make_shared<Connection>();
    // Never SQLITE_OPEN_CREATE: the program does not make the file.
    const int opened =
        sqlite3_open_v2(file.c_str(), &connection->db, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK) {
        throw Failure(NotADatabase, cannotOpen);
    }
    sqlite3* db = connection->db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // Functions and collations belong to one connection and are not kept in the file, so they are
    // registered on each open. Queries that use Format or the reading collation cannot run without
    // them.
    if (sqlite3_create_function(db, "Format", 2,
                                SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                formatFunction, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_collation_v2(db, sql::ReadingCollation, SQLITE_UTF8, nullptr,
                                    readingCollation, nullptr) != SQLITE_OK) {
        throw engineFailure(db);
    }
    // SQLite reads the header lazily; read the schema now so a file that is not a
    // database fails here, at its first step.
    try {
        const Statement probe = prepare(db, "SELECT count(*) FROM sqlite_schema");
        if (sqlite3_step(probe.get()) != SQLITE_ROW) {
            throw engineFailure(db);
        }
    } catch (const Failure& failure) {
        // Both numbers here mean the file could not be read as a database, so they are reported
        // alike. Other failures, such as Locked, go on unchanged.
        if (failure.number() == NotADatabase || failure.number() == EngineFailure) {
            throw Failure(NotADatabase, cannotOpen);
        }
        throw;
    }
    return Database(std::move(connection));
}

// Allows a single level: a second BeginTrans before the commit or rollback fails with
// TransactionNested. On a closed database the check itself throws ObjectClosed first.
void Database::BeginTrans() {
    if (inTransaction()) {
        throw Failure(TransactionNested,
                      "Could not start transaction; too many transactions already nested.");
    }
    execute(m_connection->handle(), "BEGIN");
}

void Database::CommitTrans() {
    if (!inTransaction()) {
        throw Failure(NoTransaction, "You tried to commit or roll back a transaction without "
                                     "first beginning a transaction.");
    }
    // A commit refused (the file held by a reader) leaves the transaction open.
    execute(m_connection->handle(), "COMMIT");
}

void Database::Rollback() {
    if (!inTransaction()) {
        throw Failure(NoTransaction, "You tried to commit or roll back a transaction without "
                                     "first beginning a transaction.");
    }
    execute(m_connection->handle(), "ROLLBACK");
}

bool Database::inTransaction() const {
    if (!m_connection) {
        // A Database that was never opened, was moved from or was closed has no Connection at all,
        // so handle() cannot be asked.
        failClosed();
    }
    // The engine may have rolled a transaction back itself (a full disk, say).
    return sqlite3_get_autocommit(m_connection->handle()) == 0;
}

bool Database::isOpen() const {
    return m_connection && m_connection->db;
}

// ---- Transaction

Transaction::Transaction(Database& database) : m_database(database) {
    // If this throws, the Transaction was never constructed and its destructor does not run, so a
    // transaction that was already open is not rolled back by mistake.
    m_database.BeginTrans();
}

// Leaving the scope without a commit undoes the work. Failures are swallowed because an exception
// out of a destructor would end the program, above all while another one is already unwinding.
Transaction::~Transaction() {
    if (!m_open) {
        return;
    }
    try {
        Rollback();
    } catch (...) {
        // Closing the database rolls it back all the same.
    }
}

void Transaction::CommitTrans() {
    m_database.CommitTrans();
    // Cleared only after the commit went through. If CommitTrans throws, m_open stays set, so the
    // caller may try again and the destructor otherwise rolls back.
    m_open = false;
}

void Transaction::Rollback() {
    // Cleared first, so that a rollback that throws is not attempted a second time by the
    // destructor.
    m_open = false;
    // The database may have been closed, or the engine may have ended the transaction itself.
    // Database::Rollback would fail with NoTransaction then, though the work is already undone.
    if (m_database.isOpen() && m_database.inTransaction()) {
        m_database.Rollback();
    }
}

void Database::Close() {
    if (m_connection) {
        // Closes the shared Connection before letting go of it. Dropping the pointer alone would
        // leave the file open as long as a recordset held it. Such recordsets can still show rows
        // already in memory but fail once they need the engine. A second Close does nothing.
        m_connection->close();
        m_connection.reset();
    }
}

// ---- Recordset

namespace {

// Rows a table's dynaset reads at a time once the cursor moves on; opening it
// reads one.
constexpr int BatchRows = 256;

} // namespace

struct Recordset::State {
    // Browsing has no edit under way and pending is empty. In Adding and Editing pending has one
    // slot per column, where an empty slot means the field was not assigned, which differs from an
    // assigned Null.
    enum class Mode { Browsing, Adding, Editing };

    std::shared_ptr<Database::Connection> connection;
    std::vector<Column> columns;
    // Every row of the source, read when it was opened; for a dynaset on a table
    // (`byRowid`), only the batch of rows read last, in rowid order.
    std::vector<std::vector<Value>> rows;
    std::vector<sqlite3_int64> rowids; // filled when the recordset edits a table
    std::string table;                 // the edited table; empty when read-only
    std::ptrdiff_t position = 0;       // in rows; -1 is BOF, rows.size() is EOF
    // A dynaset on a table reads its rows as the cursor visits them and holds
    // no statement between two calls. Rows are then told apart by rowid, and
    // the batch no longer says where the cursor stands: these flags do.
    bool byRowid = false;
    bool bof = false;
    bool eof = false;
    bool noMatch = false;
    Mode mode = Mode::Browsing;
    std::vector<std::optional<Value>> pending; // per column, during AddNew or Edit

    bool updatable() const { return !table.empty(); }
    bool atEOF() const {
        return byRowid ? eof : rows.empty() || position >= static_cast<std::ptrdiff_t>(rows.size());
    }
    bool atBOF() const { return byRowid ? bof : rows.empty() || position < 0; }
    // Must hold before current() is called, which indexes rows without a check.
    bool hasCurrent() const {
        if (byRowid) {
            return !bof && !eof;
        }
        return position >= 0 && position < static_cast<std::ptrdiff_t>(rows.size());
    }
    const std::vector<Value>& current() const { return rows[static_cast<std::size_t>(position)]; }

    // Names are matched by sql::sameName and the first match wins, so of two columns with the same
    // name in a query only the first can be reached.
    std::size_t columnIndex(std::string_view name) const {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (sql::sameName(columns[i].name, name)) {
                return i;
            }
        }
        throw Failure(FieldNotFound,
                      "Item not found in this collection: no field '" + std::string(name) + "'.");
    }

    void cancelEdit() {
        mode = Mode::Browsing;
        pending.clear();
    }

    // Fills columns from a compiled query, starting at first to leave out a leading rowid. This
    // must happen before rows are read, because readRow takes its column count and declared types
    // from here.
    void readColumns(sqlite3_stmt* statement, int first) {
        const int count = sqlite3_column_count(statement);
        for (int i = first; i < count; ++i) {
            const char* name = sqlite3_column_name(statement, i);
            const char* declared = sqlite3_column_decltype(statement, i);
            columns.push_back({name ? name : "", declared ? upperAscii(declared) : ""});
        }
    }

    // Reads the source's rows; with `withRowid`, column 0 is the rowid.
    void load(sqlite3* db, const std::string& sqlText, bool withRowid) {
        const Statement statement = prepare(db, sqlText);
        // Checked before the first step, so a statement that would change the file is refused
        // without having run.
        if (!sqlite3_stmt_readonly(statement.get())) {
            throw Failure(InvalidArgument, "Invalid argument: only a query opens as a recordset.");
        }
        readColumns(statement.get(), withRowid ? 1 : 0);
        readRows(db, statement.get(), withRowid, rows, rowids);
    }

    // Steps the statement to its end; with `withRowid`, column 0 is the rowid.
    void readRows(sqlite3* db, sqlite3_stmt* statement, bool withRowid,
                  std::vector<std::vector<Value>>& into, std::vector<sqlite3_int64>& ids) const {
        for (;;) {
            const int stepped = sqlite3_step(statement);
            if (stepped == SQLITE_DONE) {
                return;
            }
            if (stepped != SQLITE_ROW) {
                throw engineFailure(db);
            }
            into.push_back(readRow(statement, withRowid ? 1 : 0));
            if (withRowid) {
                ids.push_back(sqlite3_column_int64(statement, 0));
            }
        }
    }

    // Opens a dynaset on the table: its columns and at most its first row.
    void openByRowid(sqlite3* db) {
        byRowid = true;
        position = 0;
        // One row is enough to tell whether the table is empty and to show the current record, so
        // opening a long table stays cheap. An empty table sets both flags.
        bof = eof = !take(readBatch(db, Direction::FromStart, 0, 1));
    }

    enum class Direction { FromStart, After, Before, FromEnd };

    // The parameters are numbered, so readBatch can bind the rowid to ?1 and the limit to ?2 for
    // each direction, even where ?1 is not used. Backward queries sort descending, because LIMIT
    // must keep the rows nearest the cursor and not the first ones of the table.
    std::string batchQuery(Direction direction) const {
        const std::string from = "SELECT rowid, * FROM " + quotedName(table);
        switch (direction) {
        case Direction::FromStart:
            return from + " ORDER BY rowid LIMIT ?2";
        case Direction::After:
            return from + " WHERE rowid > ?1 ORDER BY rowid LIMIT ?2";
        case Direction::Before:
            return from + " WHERE rowid < ?1 ORDER BY rowid DESC LIMIT ?2";
        case Direction::FromEnd:
            return from + " ORDER BY rowid DESC LIMIT ?2";
        }
        return from;
    }

    struct Batch {
        std::vector<std::vector<Value>> rows;
        std::vector<sqlite3_int64> rowids;
    };

    // Up to `limit` rows of the table next to `rowid`, in rowid order: after it,
    // or before it (the nearest last). The statement is done with when this
    // returns.
    Batch readBatch(sqlite3* db, Direction direction, sqlite3_int64 rowid, int limit) {
        const Statement statement = prepare(db, batchQuery(direction));
        if (columns.empty()) {
            readColumns(statement.get(), 1);
        } else if (sqlite3_column_count(statement.get()) != static_cast<int>(columns.size()) + 1) {
            throw Failure(EngineFailure, "Database engine failure: the table '" + table +
                                             "' changed its fields while it was open.");
        }
        sqlite3_bind_int64(statement.get(), 1, rowid);
        sqlite3_bind_int(statement.get(), 2, limit);
        Batch batch;
        readRows(db, statement.get(), true, batch.rows, batch.rowids);
        // Brings descending rows back to rowid order. With rowids 1 to 1000, reading 256 before
        // 500 yields 499 down to 244 and is turned into 244 up to 499. Rows and rowids must be
        // reversed together, since they are matched by index.
        if (direction == Direction::Before || direction == Direction::FromEnd) {
            std::reverse(batch.rows.begin(), batch.rows.end());
            std::reverse(batch.rowids.begin(), batch.rowids.end());
        }
        return batch;
    }

    // The batch in hand from now on; whether it holds any row.
    bool take(Batch batch) {
        // An empty batch replaces the old rows as well. position then points at nothing, and the
        // caller has to set bof or eof.
        rows = std::move(batch.rows);
        rowids = std::move(batch.rowids);
        return !rows.empty();
    }

    // The cursor on the first row of a batch read forward, or on the last row
    // of one read backward; past the end when none came (from BOF or EOF: the
    // table is empty now, and both hold).
    void moveByRowid(Direction direction, sqlite3_int64 rowid) {
        const bool forward = direction == Direction::FromStart || direction == Direction::After;
        if (take(readBatch(connection->handle(), direction, rowid, BatchRows))) {
            position = forward ? 0 : static_cast<std::ptrdiff_t>(rows.size()) - 1;
            bof = eof = false;
        } else if (forward) {
            eof = true;
        } else {
            bof = true;
        }
    }

    // Expects that the cursor is not at EOF, which Recordset::MoveNext checks. From BOF it starts
    // again at the first row. Inside the batch it only steps; on the last row it asks for rows
    // with a greater rowid, which works even if that row has been deleted since. After opening,
    // the batch holds one row, so the first move already reads up to 256 more.
    void moveNext() {
        if (bof) {
            moveByRowid(Direction::FromStart, 0);
        } else if (position + 1 < static_cast<std::ptrdiff_t>(rows.size())) {
            ++position;
        } else {
            moveByRowid(Direction::After, rowids[static_cast<std::size_t>(position)]);
        }
    }

    // Mirrors moveNext: from EOF it reads the end of the table, and from the first row of the
    // batch it fetches the rows before it and lands on the last of them. The caller has ruled out
    // BOF.
    void movePrevious() {
        if (eof) {
            moveByRowid(Direction::FromEnd, 0);
        } else if (position > 0) {
            --position;
        } else {
            moveByRowid(Direction::Before, rowids[static_cast<std::size_t>(position)]);
        }
    }

    // MoveFirst and MoveLast; a table's dynaset reads the batch at that end.
    void moveToEnd(bool first) {
        if (byRowid) {
            const Direction direction = first ? Direction::FromStart : Direction::FromEnd;
            bof = eof = !take(readBatch(connection->handle(), direction, 0, BatchRows));
        }
        // Checked for both kinds of recordset, and before cancelEdit, so a move that fails on an
        // empty source leaves the assigned fields in place.
        if (rows.empty()) {
            throw Failure(NoCurrentRecord, "No current record.");
        }
        cancelEdit();
        position = first ? 0 : static_cast<std::ptrdiff_t>(rows.size()) - 1;
    }

    // Asks the engine on each call, because the batch in memory says nothing about the table's
    // length. The count therefore follows rows added or removed since opening.
    int countRows() const {
        sqlite3* db = connection->handle();
        const Statement statement = prepare(db, "SELECT count(*) FROM " + quotedName(table));
        if (sqlite3_step(statement.get()) != SQLITE_ROW) {
            throw engineFailure(db);
        }
        return sqlite3_column_int(statement.get(), 0);
    }

    // The argument first is 1 when the query puts the rowid in front and 0 otherwise, so
    // columns[i] always describes the value at first + i.
    std::vector<Value> readRow(sqlite3_stmt* statement, int first) const {
        std::vector<Value> row;
        row.reserve(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            row.push_back(columnValue(statement, first + static_cast<int>(i), columns[i].declared));
        }
        return row;
    }

    // The row of the edited table as stored now (defaults and idx included).
    std::vector<Value> storedRow(sqlite3* db, sqlite3_int64 rowid) const {
        const Statement statement =
            prepare(db, "SELECT * FROM " + quotedName(table) + " WHERE rowid = ?1");
        sqlite3_bind_int64(statement.get(), 1, rowid);
        const int stepped = sqlite3_step(statement.get());
        if (stepped == SQLITE_DONE) {
            throw Failure(NoCurrentRecord, "No current record.");
        }
        if (stepped != SQLITE_ROW) {
            throw engineFailure(db);
        }
        return readRow(statement.get(), 0);
    }

    // Names only the fields that were assigned, so the others receive the table's defaults; an
    // assigned Null is written as null. Two assigned fields a and b give ("a", "b") VALUES (?, ?).
    // The values are pointers into pending, which stays unchanged until the statement has run.
    void insert() {
        sqlite3* db = connection->handle();
        std::string names;
        std::string marks;
        std::vector<const Value*> values;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (pending[i]) {
                names += (values.empty() ? "" : ", ") + quotedName(columns[i].name);
                marks += values.empty() ? "?" : ", ?";
                values.push_back(&*pending[i]);
            }
        }
        // An INSERT with empty column and value lists is not valid in SQLite, so a record without
        // assigned fields needs this form.
        const std::string text =
            values.empty()
                ? "INSERT INTO " + quotedName(table) + " DEFAULT VALUES"
                : "INSERT INTO " + quotedName(table) + " (" + names + ") VALUES (" + marks + ")";
        const Statement statement = prepare(db, text);
        for (std::size_t i = 0; i < values.size(); ++i) {
            bind(db, statement.get(), static_cast<int>(i) + 1, *values[i]);
        }
        run(db, statement.get());
        // The current row stays the one before AddNew; EOF stays EOF. A table's
        // dynaset reads the new row only when the cursor comes to it.
        if (byRowid) {
            // On an empty table both flags were set. With a row stored it is no longer at both
            // ends, so only EOF stays, and MovePrevious then finds the new row. A cursor at BOF
            // alone keeps its place.
            bof = bof && !eof;
            return;
        }
        const sqlite3_int64 rowid = sqlite3_last_insert_rowid(db);
        // Taken before the row is appended. At EOF of three rows position is 3; the new row would
        // become index 3 and thus current, so position moves on to 4.
        const bool atEnd = position >= static_cast<std::ptrdiff_t>(rows.size());
        rows.push_back(storedRow(db, rowid));
        rowids.push_back(rowid);
        if (atEnd) {
            position = static_cast<std::ptrdiff_t>(rows.size());
        }
    }

    // Writes only the assigned fields of the current row, found by its rowid, and leaves the
    // others as the file has them. The rowid is bound last, as parameter 3 after two values.
    void update() {
        sqlite3* db = connection->handle();
        std::string assignments;
        std::vector<const Value*> values;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (pending[i]) {
                assignments += (values.empty() ? "" : ", ") + quotedName(columns[i].name) + " = ?";
                values.push_back(&*pending[i]);
            }
        }
        const auto at = static_cast<std::size_t>(position);
        if (!values.empty()) {
            const Statement statement = prepare(db, "UPDATE " + quotedName(table) + " SET " +
                                                        assignments + " WHERE rowid = ?");
            for (std::size_t i = 0; i < values.size(); ++i) {
                bind(db, statement.get(), static_cast<int>(i) + 1, *values[i]);
            }
            sqlite3_bind_int64(statement.get(), static_cast<int>(values.size()) + 1, rowids[at]);
            run(db, statement.get());
        }
        // Reads the row back so the recordset shows what was really stored. An UPDATE that matches
        // no row is no error to the engine, so a row deleted meanwhile is noticed here, as
        // NoCurrentRecord. With nothing assigned, this re-read is all that happens.
        rows[at] = storedRow(db, rowids[at]);
    }

    // A numeric criterion compares numbers exactly and accepts numeric text, so a field holding
    // "7" meets 7. A text criterion compares with the display text, which for a date is day first.
    // Null meets neither, not even the empty text.
    bool matches(const std::vector<Value>& row, std::size_t column,
                 const sql::Criteria& criteria) const {
        const Value& value = row[column];
        if (const auto* number = std::get_if<double>(&criteria.value)) {
            const auto held = value.number();
            return held && *held == *number;
        }
        return !value.isNull() && value.text() == std::get<std::string>(criteria.value);
    }

    // The first of the candidates that meets the criteria.
    std::optional<std::size_t> findIn(const std::vector<std::vector<Value>>& candidates,
                                      std::size_t column, const sql::Criteria& criteria) const {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (matches(candidates[i], column, criteria)) {
                return i;
            }
        }
        return std::nullopt;
    }

    // Reads the table batch by batch from its start up to the first match; the
    // batch and the position stay as they were when there is none.
    bool findByRowid(std::size_t column, const sql::Criteria& criteria) {
        sqlite3* db = connection->handle();
        // Each round continues after the last rowid seen. A table of 600 rows without a match is
        // read as 256, 256 and 88 rows, and an empty fourth batch ends the loop. Only one batch is
        // held besides the recordset's own.
        for (Batch batch = readBatch(db, Direction::FromStart, 0, BatchRows); !batch.rows.empty();
             batch = readBatch(db, Direction::After, batch.rowids.back(), BatchRows)) {
            if (const auto found = findIn(batch.rows, column, criteria)) {
                take(std::move(batch));
                position = static_cast<std::ptrdiff_t>(*found);
                bof = eof = false;
                return true;
            }
        }
        return false;
    }
};

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::Recordset(std::unique_ptr<State> state) : m_state(std::move(state)) {}

// Recordset's other calls reach the State through here, so a default-constructed, moved-from or
// closed recordset fails with ObjectClosed.
Recordset::State& Recordset::state() const {
    if (!m_state) {
        failClosed();
    }
    return *m_state;
}

// The source is tried as a table or view name first and as SQL only after that. A dynaset on a
// table reads by rowid in batches; everything else is loaded whole. Only recordsets that end up
// with a table name can be edited, so snapshots, views and other queries are read-only.
Recordset Database::OpenRecordset(std::string_view source, RecordsetType type) {
    if (!m_connection) {
        failClosed();
    }
    sqlite3* db = m_connection->handle();
    if (type != RecordsetType::Dynaset && type != RecordsetType::Snapshot) {
        throw Failure(InvalidArgument, "Invalid argument: unknown recordset type.");
    }
    auto state = std::make_unique<Recordset::State>();
    // Sharing the Connection lets the recordset outlive the Database object it came from; only an
    // explicit Close cuts it off.
    state->connection = m_connection;
    const bool dynaset = type == RecordsetType::Dynaset;
    std::string text;
    bool edits = false;
    if (const auto named = findTable(db, source)) {
        if (dynaset && named->isTable) {
            state->table = named->name;
            state->openByRowid(db);
            return Recordset(std::move(state));
        }
        text = "SELECT * FROM " + quotedName(named->name);
    } else if (sql::isSqlText(source)) {
        // SQL texts select a few rows (a day, a month, the airports, the dates):
        // they are read when opened.
        text = sql::translate(source);
        if (dynaset) {
            // A query that takes all fields of one real table can still be edited. Its head is
            // replaced to fetch the rowid too: SELECT * FROM t WHERE ... becomes SELECT rowid, *
            // FROM t WHERE .... Without that rowid, update() could not address the row.
            if (const auto shape = sql::parseSelectAll(text)) {
                const auto edited = findTable(db, shape->table);
                if (edited && edited->isTable) {
                    edits = true;
                    state->table = edited->name;
                    text = "SELECT rowid, * FROM " + text.substr(shape->tableAt);
                }
            }
        }
    } else {
        throw Failure(TableNotFound, "The database engine cannot find the input table or query '" +
                                         std::string(source) +
                                         "'. Make sure it exists and that its name is spelled "
                                         "correctly.");
    }
    state->load(db, text, edits);
    return Recordset(std::move(state));
}

bool Recordset::isOpen() const {
    return m_state != nullptr;
}

void Recordset::Close() {
    m_state.reset();
}

bool Recordset::isEOF() const {
    return state().atEOF();
}

bool Recordset::isBOF() const {
    return state().atBOF();
}

// Moving off a row throws away fields assigned but not stored by Update. From the last row the
// move succeeds and leaves the cursor at EOF; only a further move fails.
void Recordset::MoveNext() {
    State& s = state();
    if (s.atEOF()) {
        throw Failure(NoCurrentRecord, "No current record.");
    }
    s.cancelEdit();
    if (s.byRowid) {
        s.moveNext();
    } else {
        ++s.position;
    }
}

// From EOF this reaches the last row, and from the first row it goes to BOF. At BOF, or in an
// empty recordset, it fails with NoCurrentRecord.
void Recordset::MovePrevious() {
    State& s = state();
    if (s.atBOF()) {
        throw Failure(NoCurrentRecord, "No current record.");
    }
    s.cancelEdit();
    if (s.byRowid) {
        s.movePrevious();
    } else {
        --s.position;
    }
}

void Recordset::MoveFirst() {
    state().moveToEnd(true);
}

void Recordset::MoveLast() {
    state().moveToEnd(false);
}

int Recordset::RecordCount() const {
    const State& s = state();
    return s.byRowid ? s.countRows() : static_cast<int>(s.rows.size());
}

// Searches from the first row, wherever the cursor is. Criteria that do not parse or name an
// unknown field throw before the edit under way is dropped. Without a match the cursor stays put
// and only NoMatch tells, so callers should ask it before reading fields.
void Recordset::FindFirst(std::string_view criteria) {
    State& s = state();
    const sql::Criteria parsed = sql::parseCriteria(criteria);
    const std::size_t column = s.columnIndex(parsed.field);
    s.cancelEdit();
    if (s.byRowid) {
        s.noMatch = !s.findByRowid(column, parsed);
        return;
    }
    if (const auto found = s.findIn(s.rows, column, parsed)) {
        s.position = static_cast<std::ptrdiff_t>(*found);
        s.noMatch = false;
        return;
    }
    s.noMatch = true;
}

bool Recordset::NoMatch() const {
    return state().noMatch;
}

// Starts a blank record and needs no current row, so it works on an empty table too. Fields
// assigned in an earlier, unfinished edit are dropped.
void Recordset::AddNew() {
    State& s = state();
    if (!s.updatable()) {
        throw Failure(ReadOnly, "Cannot update. Database or object is read-only.");
    }
    s.mode = State::Mode::Adding;
    s.pending.assign(s.columns.size(), std::nullopt);
}

// Works on the row under the cursor, so BOF and EOF are refused. Nothing is locked or written
// until Update.
void Recordset::Edit() {
    State& s = state();
    if (!s.updatable()) {
        throw Failure(ReadOnly, "Cannot update. Database or object is read-only.");
    }
    if (!s.hasCurrent()) {
        throw Failure(NoCurrentRecord, "No current record.");
    }
    s.mode = State::Mode::Editing;
    s.pending.assign(s.columns.size(), std::nullopt);
}

void Recordset::setField(std::string_view name, const Value& value) {
    State& s = state();
    const std::size_t column = s.columnIndex(name);
    if (s.mode == State::Mode::Browsing) {
        throw Failure(UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
    }
    // Conversion comes before the assignment, so a refused value leaves the field's earlier
    // pending value as it was.
    s.pending[column] = convertForColumn(value, s.columns[column].name, s.columns[column].declared);
}

// Stores the pending fields as a new row or into the current one, depending on which of AddNew and
// Edit came last. Without either it fails with UpdateWithoutEdit.
void Recordset::Update() {
    State& s = state();
    switch (s.mode) {
    case State::Mode::Browsing:
        throw Failure(UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
    case State::Mode::Adding:
        s.insert();
        break;
    case State::Mode::Editing:
        s.update();
        break;
    }
    // Only a stored update ends the edit: after a refusal (a duplicate, say) the
    // assigned fields are still there, as with the engine.
    s.cancelEdit();
}

// Drops the assigned fields and returns to browsing; outside an edit it changes nothing.
void Recordset::CancelUpdate() {
    state().cancelEdit();
}

// During an edit, assigned values are seen first. For a new record the other fields read as Null,
// since the table's defaults are known only once the row is stored; for an edited one they come
// from the current row.
Value Recordset::field(std::string_view name) const {
    const State& s = state();
    const std::size_t column = s.columnIndex(name);
    if (s.mode != State::Mode::Browsing && s.pending[column]) {
        return *s.pending[column];
    }
    if (s.mode == State::Mode::Adding) {
        return {};
    }
    if (!s.hasCurrent()) {
        throw Failure(NoCurrentRecord, "No current record.");
    }
    return s.current()[column];
}

} // namespace dao
