#pragma once

namespace dao {
class Database;
class Recordset;
} // namespace dao

// Closes and clears the main window's database and recordset variables however
// the operation that opened them ends, so no failure leaves the file open
// between two operations.
class ClosedOnExit final {
public:
    ClosedOnExit(dao::Database& database, dao::Recordset& recordset);
    ~ClosedOnExit();
    ClosedOnExit(const ClosedOnExit&) = delete;
    ClosedOnExit& operator=(const ClosedOnExit&) = delete;

private:
    dao::Database& m_database;
    dao::Recordset& m_recordset;
};
