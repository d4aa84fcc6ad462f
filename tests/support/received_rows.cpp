/*
 * Writes report rows into the Brize table as test data, opening the database anew for each row.
 * The fixed set for March 2004 is built from the single-row function.
 */
#include "tests/support/received_rows.h"

#include "core/airports.h"
#include "platform/dao.h"

namespace test_support {

void storeReceivedRow(const std::filesystem::path& database, const std::string& date,
                      const std::string& time, int knots, std::optional<int> temperature,
                      std::optional<int> pressure, const std::string& code) {
    auto db = dao::Database::Open(database);
    auto rs = db.OpenRecordset("Brize", dao::RecordsetType::Dynaset);
    rs.AddNew();
    rs.setField("NumAéroport", AirportIndex(database, code));
    rs.setField("daterelevé", date);
    rs.setField("heurerelevé", time);
    rs.setField("forcenoeuds", knots);
    rs.setField("orientationdegré", "220");
    // The optional decides, not its value: 0 degrees is a reading and gets stored.
    if (temperature) {
        rs.setField("température", *temperature);
    }
    if (pressure) {
        rs.setField("pression", *pressure);
    }
    // A made-up text that tells the rows apart, such as "LFLL 02/03/2004 10:00".
    rs.setField("METAF", code + " " + date + " " + time);
    rs.Update();
}

// The strongest wind at Lyon in this month is 25 knots; the two 40-knot rows would show in a
// maximum that mixed in another airport or month.
void storeMarch2004(const std::filesystem::path& database) {
    storeReceivedRow(database, "02/03/2004", "10:00", 10, 4, 1013);
    storeReceivedRow(database, "02/03/2004", "14:30", 25, 12, 1017);
    storeReceivedRow(database, "03/03/2004", "09:00", 6, std::nullopt, std::nullopt);
    storeReceivedRow(database, "05/03/2004", "11:00", 15, 8, 1015);
    storeReceivedRow(database, "05/03/2004", "12:00", 5, 10, 1015);
    storeReceivedRow(database, "07/03/2004", "12:00", 40, 10, 1015, "LFPG"); // another airport
    storeReceivedRow(database, "08/04/2004", "12:00", 40, 10, 1015);         // another month
}

} // namespace test_support
