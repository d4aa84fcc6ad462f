/*
 * Reads and writes the airport table through dao recordsets, for a list of airports, a set of
 * choices and one new airport. The free functions open and close the database within one call and
 * let failures through. AirportAddition instead keeps the database and recordset open from its
 * constructor to add, and holds back an opening failure until add throws it.
 */
#include "core/airport_table.h"

#include "core/airports.h"
#include "core/sources.h"

std::vector<EditorAirport> readEditorAirports(const std::filesystem::path& databaseFile) {
    dao::Database database = dao::Database::Open(databaseFile);
    dao::Recordset rows = database.OpenRecordset(AirportsByCity, dao::RecordsetType::Snapshot);
    std::vector<EditorAirport> airports;
    for (; !rows.isEOF(); rows.MoveNext()) {
        // Null numbers and flags become 0 and false here, so callers need not handle missing
        // values.
        airports.push_back({rows.field("ville").text() + " - " + rows.field("aéroport").text(),
                            rows.field("idx").toInt32().value_or(0),
                            rows.field("activé").boolean().value_or(false),
                            rows.field("préféré").boolean().value_or(false)});
    }
    rows.Close();
    database.Close();
    return airports;
}

void writeAirportChoices(const std::filesystem::path& databaseFile,
                         const std::vector<AirportChoice>& choices,
                         const std::string& preferredTag) {
    dao::Database database = dao::Database::Open(databaseFile);
    dao::Recordset rows = database.OpenRecordset(AirportsByCity, dao::RecordsetType::Dynaset);
    dao::Transaction transaction(database);
    for (const AirportChoice& choice : choices) {
        // The criteria holds only a number the list was filled with.
        rows.FindFirst("idx = " + std::to_string(choice.idx));
        // A row gone since the load is not there to write; editing now would
        // overwrite the row found before.
        if (rows.NoMatch()) {
            continue;
        }
        // The new values reach the row only with Update, and last only with CommitTrans after the
        // loop; a failure in between leaves through the exception before any commit.
        rows.Edit();
        rows.setField("activé", choice.active);
        // Compared as text: idx 7 matches "7" but not "07". Each visited row is written, so an
        // earlier preference among the choices is cleared in the same pass.
        rows.setField("préféré", rows.field("idx").text() == preferredTag);
        rows.Update();
    }
    transaction.CommitTrans();
    rows.Close();
    database.Close();
}

int airportRecordCount(const std::filesystem::path& databaseFile) {
    dao::Database database = dao::Database::Open(databaseFile);
    dao::Recordset rows = database.OpenRecordset(AirportsByCity, dao::RecordsetType::Dynaset);
    const int count = rows.RecordCount();
    rows.Close();
    database.Close();
    return count;
}

AirportAddition::AirportAddition(const std::filesystem::path& databaseFile) {
    // A file that does not open says so, not that the table is closed.
    if (m_opening.run([&] { m_database = dao::Database::Open(databaseFile); })) {
        // Runs only after a successful open, since a second failure would replace the first as the
        // last one kept.
        m_opening.run([&] {
            m_rows = m_database.OpenRecordset(AirportsByCity, dao::RecordsetType::Dynaset);
        });
    }
}

bool AirportAddition::codeInUse(const std::string& ida) {
    // Separate steps keep a failed search out of m_opening, so it gives false here and does not
    // make add refuse the row.
    Steps looking;
    bool found = false;
    looking.run([&] {
        m_rows.FindFirst(textCriteria("IDA", ida));
        found = !m_rows.NoMatch();
    });
    return found;
}

void AirportAddition::add(const NewAirport& airport) {
    // Checked before the recordset is touched, so the caller gets the original reason rather than
    // an error about a closed table.
    if (m_opening.failed()) {
        throw *m_opening.lastFailure();
    }
    // The typed texts go into the row as field values, never into SQL.
    m_rows.AddNew();
    m_rows.setField("IDA", airport.IDA);
    m_rows.setField("aéroport", airport.aéroport);
    m_rows.setField("timezone", airport.timezone);
    m_rows.setField("ville", airport.ville);
    m_rows.setField("activé", true);
    m_rows.setField("préféré", false);
    m_rows.Update();
    // Closing here means one object serves for one added airport.
    m_rows.Close();
    m_database.Close();
}
