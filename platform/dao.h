#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

// Data access in the manner of DAO over Jet, on an SQLite file: a Database opened
// by file name, Recordsets on a table name or an SQL text, fields by name. Every
// failure is thrown as a Failure (platform/failure.h) with one of the numbers below.

namespace dao {

namespace failure_number {
inline constexpr int InvalidArgument = 3001;
inline constexpr int TransactionNested = 3003; // BeginTrans while a transaction is open
inline constexpr int UpdateWithoutEdit = 3020; // Update or a field assignment outside AddNew/Edit
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int ReadOnly = 3027; // a snapshot, a query that is not one table, a read-only file
inline constexpr int NoTransaction = 3034;  // CommitTrans or Rollback without BeginTrans
inline constexpr int NotADatabase = 3049;   // unreadable, damaged, or not a database file
inline constexpr int QuerySyntax = 3075;    // an SQL text the engine cannot run
inline constexpr int CriteriaSyntax = 3077; // a FindFirst criteria outside the grammar
inline constexpr int TableNotFound = 3078;  // no table or query of that name
inline constexpr int Locked = 3218;         // another program holds the file too long
inline constexpr int FieldNotFound = 3265;
inline constexpr int ObjectClosed = 3420;
inline constexpr int ConversionFailed = 3421;
inline constexpr int EngineFailure = 3000; // anything else the engine reports
} // namespace failure_number

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const Date&) const = default;
};

struct Time {
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const Time&) const = default;
};

// A field's value: Null, Boolean, whole or floating number, text, date or time.
class Value {
public:
    enum class Kind { Null, Boolean, Whole, Floating, Text, Date, Time };

    Value() = default; // Null
    Value(bool value) : m_value(value) {}
    template <typename Int>
    requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool>) Value(Int value)
        : m_value(static_cast<std::int64_t>(value)) {}
    Value(double value) : m_value(value) {}
    Value(std::string value) : m_value(std::move(value)) {}
    Value(std::string_view value) : m_value(std::string(value)) {}
    Value(const char* value) : m_value(std::string(value)) {}
    Value(dao::Date value) : m_value(value) {}
    Value(dao::Time value) : m_value(value) {}

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }

    // The default text form: date "dd/mm/yyyy", time "hh:mm:ss", "True"/"False",
    // numbers in decimal, Null the empty text.
    std::string text() const;

    // A number, or a text that reads as one ("270"); nothing for anything else.
    std::optional<double> number() const;
    std::optional<std::int64_t> whole() const;   // a whole number as stored, nothing else
    std::optional<std::int16_t> toInt16() const; // rounded half to even, within 16 bits
    std::optional<std::int32_t> toInt32() const;
    // A Boolean, or a number (not 0 is true).
    std::optional<bool> boolean() const;
    std::optional<dao::Date> date() const;
    std::optional<dao::Time> time() const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, dao::Date, dao::Time>
        m_value;
};

// The value a field declared as `declared` ("DATE", "TIME", "SMALLINT", "INTEGER",
// "BOOLEAN", "TEXT", upper case) holds once `value` is assigned to it, converted as
// an assignment converts it: a day-first date text becomes a date, "hh:mm" a
// time. Throws Failure ConversionFailed, naming `field`, when it cannot be.
Value convertForColumn(const Value& value, std::string_view field, std::string_view declared);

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
