#pragma once

#include "platform/dao_failure.h"
#include "platform/dao_value.h"

#include <filesystem>
#include <memory>
#include <string_view>

// Data access in the manner of DAO over Jet, on an SQLite file: a Database opened
// by file name, Recordsets on a table name or an SQL text, fields by name. Every
// failure is thrown as a Failure (platform/failure.h) with one of the numbers
// of platform/dao_failure.h.

namespace dao {

enum class RecordsetType { Dynaset = 2, Snapshot = 4 };

class Database;

// The rows of one source. A dynaset on a table reads the table's rows as the
// cursor visits them, a batch at a time by rowid (opening it reads at most the
// first row), so it sees rows that others added since; every other source is
// read when it is opened. No statement stays open between two calls, so other
// connections may write meanwhile. A dynaset on a table, or on an SQL text
// "select * from <table> ...", adds and edits rows of that table.
class Recordset {
public:
    Recordset(); // closed
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool isEOF() const;
    bool isBOF() const;
    void MoveNext();
    void MovePrevious();
    void MoveFirst();
    void MoveLast();
    // Every row of the source; a table's dynaset counts them when asked.
    int RecordCount() const;

    // criteria: "field = number" or "field = 'text'" (a quote inside doubled);
    // text equality is exact. Moves to the first matching row; NoMatch() tells
    // whether there was none, and then the position stays where it was.
    void FindFirst(std::string_view criteria);
    bool NoMatch() const;

    void AddNew();
    void Edit();
    // Converts by the column's declared type; a failed conversion leaves the field as it was.
    void setField(std::string_view name, const Value& value);
    void Update();
    void CancelUpdate();

    Value field(std::string_view name) const;
    bool isOpen() const;
    void Close();

private:
    friend class Database;
    struct State;
    explicit Recordset(std::unique_ptr<State> state);
    State& state() const;

    std::unique_ptr<State> m_state;
};

class Database {
public:
    Database(); // closed
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file; never creates one.
    static Database Open(const std::filesystem::path& file);

    // source: a table or query name, or an SQL text run as written.
    Recordset OpenRecordset(std::string_view source, RecordsetType type);

    // A transaction, as the engine's workspace has it: the changes made from
    // BeginTrans to CommitTrans are kept together or not at all, and Rollback
    // undoes them. One at a time. Rows that recordsets read meanwhile stay as
    // read. Closing the database rolls back a transaction still open.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool inTransaction() const;

    bool isOpen() const;
    void Close();

    struct Connection;

private:
    explicit Database(std::shared_ptr<Connection> connection);

    std::shared_ptr<Connection> m_connection;
};

// A transaction that rolls back unless it was committed, so that a failure on
// the way to CommitTrans never leaves one open. The database must outlive it.
class Transaction final {
public:
    explicit Transaction(Database& database); // BeginTrans
    ~Transaction();                           // Rollback unless committed; never throws
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void CommitTrans();
    void Rollback();

private:
    Database& m_database;
    bool m_open = true;
};

} // namespace dao
