#include "core/closed_on_exit.h"

#include "platform/dao.h"

ClosedOnExit::ClosedOnExit(dao::Database& database, dao::Recordset& recordset)
    : m_database(database), m_recordset(recordset) {}

ClosedOnExit::~ClosedOnExit() {
    // A closed variable is a cleared one.
    m_recordset.Close();
    m_database.Close();
}
