/*
 * Looks up airports, fills the airport list and stores reports in the database. StoreMetaf takes a
 * raw line and answers with a text, empty on success, while storeReceivedReport takes a decoded
 * record and answers with an optional Failure; both hand the row to writeObservation. The lookups
 * open and close the file for themselves, whereas the functions with form variables work through
 * the caller's database and recordset. FillAirportList keeps AirportCodes in step with the list
 * positions.
 */
#include "core/airports.h"

#include "core/closed_on_exit.h"
#include "core/log.h"
#include "core/metaf.h"
#include "core/observation_row.h"
#include "core/report_text.h"
#include "core/sources.h"
#include "core/steps.h"
#include "platform/dao.h"
#include "platform/list_control.h"

#include <optional>
#include <vector>

// Entry i is the code of list position i. Entries past the current list length keep older codes,
// so the list's count must bound any index.
std::array<std::string, AirportCodesSize> AirportCodes;

namespace {

constexpr const char* NoAirport = "Erreur : Pas d'aéroport correspondant";

} // namespace

// A non-empty codeforecast is marked with a star; the blank prefix has the same three characters.
std::string airportListItem(const std::string& codeforecast, const std::string& ville,
                            const std::string& aeroport) {
    return (codeforecast.empty() ? "   " : " * ") + ville + " - " + aeroport;
}

// Doubles each quote so the text cannot end the literal early: L'A becomes 'L''A'. The field name
// goes in unchanged and must come from the code.
std::string textCriteria(const std::string& field, const std::string& text) {
    std::string criteria = field + " = '";
    for (const char c : text) {
        criteria += c;
        if (c == '\'') {
            criteria += '\'';
        }
    }
    criteria += '\'';
    return criteria;
}

// Returns an empty text when the row was stored, and also for an empty line, which does nothing.
// The airport is found by the station code, then its place text identifies it for the insert.
std::string StoreMetaf(const std::filesystem::path& databaseFile, const std::string& line) {
    if (line.empty()) {
        return {};
    }
    // The line is 8-bit text, as a received report is; the row takes UTF-8.
    const DecodedReport decoded = decodeReportText(line);
    const MetafRecord& record = decoded.Record;

    Steps steps;
    dao::Database database;
    dao::Recordset recordset;
    std::string place;
    steps.run([&] { database = dao::Database::Open(databaseFile); });
    steps.run(
        [&] { recordset = database.OpenRecordset(AirportTable, dao::RecordsetType::Dynaset); });
    steps.run([&] { recordset.FindFirst(textCriteria("IDA", record.Station)); });
    // A found airport gives at least " - ", even with blank names, so an empty place means that
    // the lookup gave no airport.
    steps.run([&] {
        if (!recordset.NoMatch()) {
            place = recordset.field("ville").text() + " - " + recordset.field("aéroport").text();
        }
    });
    steps.run([&] { recordset.Close(); });

    std::string result;
    if (place.empty()) {
        result = NoAirport;
    } else {
        writeObservation(steps, database, recordset, placeField(place), record,
                         decoded.TemperatureRead, decoded.Metaf);
        // These steps include the lookup and the closing of its recordset, so a failure there is
        // reported as well.
        if (steps.failed()) {
            result = "Error : " + steps.lastFailure()->description();
            WriteLog(result);
        }
    }
    // The result is already settled, so a failure to close does not alter it.
    steps.run([&] { database.Close(); });
    return result;
}

std::int32_t AirportIndex(const std::filesystem::path& databaseFile, const std::string& code) {
    dao::Database database = dao::Database::Open(databaseFile);
    dao::Recordset recordset = database.OpenRecordset(AllAirports, dao::RecordsetType::Snapshot);
    recordset.FindFirst(textCriteria("IDA", code));
    // 0 stands both for an unknown code and for a Null idx.
    std::int32_t index = 0;
    if (!recordset.NoMatch()) {
        index = recordset.field("idx").toInt32().value_or(0);
    }
    recordset.Close();
    database.Close();
    return index;
}

void FillAirportList(const std::filesystem::path& databaseFile, ListControl& list) {
    // Read first, then fill: a file that cannot be read leaves the list, its Tag
    // and AirportCodes as they were, so polling goes on with them.
    struct Listed {
        std::string item;
        std::int32_t idx = 0;
        std::string ida;
        bool preferred = false;
    };
    std::vector<Listed> listed;
    {
        // The inner block finishes with the database before the list is touched.
        dao::Database database = dao::Database::Open(databaseFile);
        dao::Recordset recordset =
            database.OpenRecordset(ActiveAirportsByCity, dao::RecordsetType::Snapshot);
        // Every listed position needs its code in AirportCodes, so the list stops there.
        while (!recordset.isEOF() && listed.size() < AirportCodes.size()) {
            listed.push_back({airportListItem(recordset.field("codeforecast").text(),
                                              recordset.field("ville").text(),
                                              recordset.field("aéroport").text()),
                              recordset.field("idx").toInt32().value_or(0),
                              recordset.field("IDA").text(),
                              recordset.field("préféré").boolean().value_or(false)});
            recordset.MoveNext();
        }
        recordset.Close();
        database.Close();
    }

    list.Clear();
    // Position 0 is the default, so the first airport is selected when none is preferred.
    list.setTag("0");
    for (std::size_t position = 0; position < listed.size(); ++position) {
        const int at = static_cast<int>(position);
        list.AddItem(listed[position].item);
        list.setItemData(at, listed[position].idx);
        AirportCodes[position] = listed[position].ida;
        // With several preferred airports the last one listed wins. The Tag holds a list position,
        // not an idx.
        if (listed[position].preferred) {
            list.setTag(std::to_string(at));
        }
    }
    // An empty list has no position to select, although its Tag is "0".
    if (list.ListCount() > 0) {
        list.setListIndex(std::stoi(list.Tag()));
    }
}

std::string airportCodeOf(const std::filesystem::path& databaseFile, std::int32_t idx) {
    dao::Database database = dao::Database::Open(databaseFile);
    dao::Recordset recordset = database.OpenRecordset(AllAirports, dao::RecordsetType::Snapshot);
    recordset.FindFirst("idx = " + std::to_string(idx));
    // Remains empty when no airport has this idx.
    std::string ida;
    if (!recordset.NoMatch()) {
        ida = recordset.field("ida").text();
    }
    recordset.Close();
    database.Close();
    return ida;
}

std::optional<ForecastAirport> findForecastAirport(dao::Database& formDatabase,
                                                   dao::Recordset& formRecordset,
                                                   const std::filesystem::path& databaseFile,
                                                   std::int32_t idx) {
    // Declared before the opening so that it covers the early return and exceptions too. The
    // returned texts are built before it is destroyed, while the recordset is still in use.
    const ClosedOnExit closed(formDatabase, formRecordset);
    formDatabase = dao::Database::Open(databaseFile);
    formRecordset = formDatabase.OpenRecordset(AirportTable, dao::RecordsetType::Dynaset);
    formRecordset.FindFirst("IDX = " + std::to_string(idx));
    if (formRecordset.NoMatch()) {
        return std::nullopt;
    }
    return ForecastAirport{formRecordset.field("ville").text() + " - " +
                               formRecordset.field("aéroport").text(),
                           formRecordset.field("codeforecast").text()};
}

std::optional<Failure> storeReceivedReport(dao::Database& formDatabase,
                                           dao::Recordset& formRecordset,
                                           const std::filesystem::path& databaseFile,
                                           const MetafRecord& report, bool temperatureRead,
                                           const std::string& metaf) {
    // The outcome is judged by these steps alone: the report was stored when its
    // row was inserted.
    Steps store;
    // If the opening fails, && skips the write, so no later error from it hides the reason. The
    // airport number is passed as a function that looks up the station code over a connection of
    // its own.
    const bool stored = store.run([&] {
        formDatabase = dao::Database::Open(databaseFile);
    }) && writeObservation(store, formDatabase, formRecordset, airportNumberField([&] {
                               return AirportIndex(databaseFile, report.Station);
                           }),
                           report, temperatureRead, metaf);
    // Runs whether or not the row was stored. A failure to close cannot turn a stored report into
    // a failed one, because stored is already set. Assigning a new Database leaves the caller's
    // variable without the old connection.
    store.run([&] {
        formDatabase.Close();
        formDatabase = dao::Database();
    });
    if (stored) {
        return std::nullopt;
    }
    return store.lastFailure();
}
