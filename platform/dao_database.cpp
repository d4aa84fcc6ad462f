#include "platform/dao.h"

#include "platform/dao_engine.h"
#include "platform/dao_sql.h"
#include "platform/failure.h"

#include <sqlite3.h>

#include <string>
#include <system_error>
#include <utility>

namespace dao {

using namespace failure_number;
using namespace engine;

namespace {

// Opens overlap (a window's operation may open the file while another holds it);
// waiting a little for a lock beats failing at once. Another program may hold
// the file for long, though: a call waits no longer than this for it, so that a
// held file costs a window a moment and never freezes it, and polls keep their
// rhythm.
constexpr int BusyTimeoutMs = 200;

int readingCollation(void*, int leftSize, const void* left, int rightSize, const void* right) {
    return sql::compareAsRead(
        std::string_view(static_cast<const char*>(left), static_cast<std::size_t>(leftSize)),
        std::string_view(static_cast<const char*>(right), static_cast<std::size_t>(rightSize)));
}

void execute(sqlite3* db, const char* sql) {
    const Statement statement = prepare(db, sql);
    run(db, statement.get());
}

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
        sqlite3_result_text(context, shortTime.c_str(), -1, SQLITE_TRANSIENT);
        return;
    }
    // Not a time: the value as it stands, like Format of a plain text.
    sqlite3_result_text(context, text.c_str(), -1, SQLITE_TRANSIENT);
}

} // namespace

Database::Database() = default;
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::Database(std::shared_ptr<Connection> connection) : m_connection(std::move(connection)) {}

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
        if (failure.number() == NotADatabase || failure.number() == EngineFailure) {
            throw Failure(NotADatabase, cannotOpen);
        }
        throw;
    }
    return Database(std::move(connection));
}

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
        failClosed();
    }
    // The engine may have rolled a transaction back itself (a full disk, say).
    return sqlite3_get_autocommit(m_connection->handle()) == 0;
}

bool Database::isOpen() const {
    return m_connection && m_connection->db;
}

Transaction::Transaction(Database& database) : m_database(database) {
    m_database.BeginTrans();
}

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
    m_open = false;
}

void Transaction::Rollback() {
    m_open = false;
    if (m_database.isOpen() && m_database.inTransaction()) {
        m_database.Rollback();
    }
}

void Database::Close() {
    if (m_connection) {
        m_connection->close();
        m_connection.reset();
    }
}

} // namespace dao
