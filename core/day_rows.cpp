/*
 * Turns rows of brize into plain values that stay usable after the database is closed. Both reads
 * hand the caller's two variables to a guard, open the file into them, then walk the recordset
 * forward once until its end. Each field passes through a converter that keeps Null, which becomes
 * no value, apart from a value of the wrong kind, which throws and ends the read. The date helpers
 * supply today's date for a list without items.
 */
#include "core/day_rows.h"

#include "core/closed_on_exit.h"
#include "core/sources.h"
#include "platform/dao.h"
#include "platform/failure.h"

#include <ctime>

namespace {

// Never returns, so callers use the converted value after the call without testing it again.
[[noreturn]] void typeMismatch(std::string_view field, const dao::Value& value) {
    throw Failure(failure_number::TypeMismatch, "Type mismatch: field '" + std::string(field) +
                                                    "' holds '" + value.text() + "'.");
}

std::optional<std::string> textField(const dao::Recordset& recordset, std::string_view name) {
    const dao::Value value = recordset.field(name);
    if (value.isNull()) {
        return std::nullopt;
    }
    return value.text();
}

// Null is sorted out before the conversion, so an empty toInt16 can only mean a value that does
// not convert, and an empty result here only means Null.
std::optional<std::int16_t> smallField(const dao::Recordset& recordset, std::string_view name) {
    const dao::Value value = recordset.field(name);
    if (value.isNull()) {
        return std::nullopt;
    }
    const auto number = value.toInt16();
    if (!number) {
        typeMismatch(name, value);
    }
    return number;
}

// A stored false comes back as an optional holding false, so callers must test for presence and
// for the value separately.
std::optional<bool> flagField(const dao::Recordset& recordset, std::string_view name) {
    const dao::Value value = recordset.field(name);
    if (value.isNull()) {
        return std::nullopt;
    }
    const auto flag = value.boolean();
    if (!flag) {
        typeMismatch(name, value);
    }
    return flag;
}

// The current row of a recordset on brize, every field converted; Null stays Null.
DayRow dayRowOf(const dao::Recordset& recordset) {
    DayRow row;
    const dao::Value date = recordset.field("daterelevé");
    if (!date.isNull()) {
        // The parsed date is only a check; the row keeps the text.
        if (!date.date()) {
            typeMismatch("daterelevé", date);
        }
        row.daterelevé = date.text();
    }
    const dao::Value time = recordset.field("heurerelevé");
    if (!time.isNull()) {
        const auto clock = time.time();
        if (!clock) {
            typeMismatch("heurerelevé", time);
        }
        // The parsed time and its text are set together, so a row has both or neither.
        row.heurerelevé = TimeOfDay{clock->hour, clock->minute, clock->second};
        row.heurerelevéText = time.text();
    }
    row.forcenoeuds = smallField(recordset, "forcenoeuds");
    row.orientationdegré = textField(recordset, "orientationdegré");
    row.forcerafale = smallField(recordset, "forcerafale");
    row.brizevariable = flagField(recordset, "brizevariable");
    row.secteur1 = smallField(recordset, "secteur1");
    row.secteur2 = smallField(recordset, "secteur2");
    row.visibilité = textField(recordset, "visibilité");
    row.temps = textField(recordset, "temps");
    row.nuage = textField(recordset, "nuage");
    row.température = smallField(recordset, "température");
    row.pression = smallField(recordset, "pression");
    row.METAF = textField(recordset, "METAF");
    return row;
}

} // namespace

std::vector<DayRow> readDay(dao::Database& formDatabase, dao::Recordset& formRecordset,
                            const std::filesystem::path& databaseFile, std::int32_t airportNumber,
                            std::string_view chosenDate) {
    // Built before the guard exists: a failure here leaves the caller's variables untouched.
    const std::string query = dayQueryText(airportNumber, chosenDate);
    // Must precede the opening, so that a failing Open, query or field conversion still closes
    // both variables.
    const ClosedOnExit closed(formDatabase, formRecordset);
    formDatabase = dao::Database::Open(databaseFile);
    formRecordset = formDatabase.OpenRecordset(query, dao::RecordsetType::Snapshot);
    std::vector<DayRow> rows;
    // The count only sizes the allocation; isEOF ends the loop.
    rows.reserve(static_cast<std::size_t>(formRecordset.RecordCount()));
    while (!formRecordset.isEOF()) {
        rows.push_back(dayRowOf(formRecordset));
        formRecordset.MoveNext();
    }
    return rows;
}

DateList readDateList(dao::Database& formDatabase, dao::Recordset& formRecordset,
                      const std::filesystem::path& databaseFile, const dao::Date& today) {
    DateList list;
    {
        const ClosedOnExit closed(formDatabase, formRecordset);
        formDatabase = dao::Database::Open(databaseFile);
        formRecordset = formDatabase.OpenRecordset(DateListQuery, dao::RecordsetType::Snapshot);
        while (!formRecordset.isEOF()) {
            const dao::Value date = formRecordset.field("DateRelevé");
            // A row whose date could not be stored has none; an empty item
            // would only fail when chosen.
            if (!date.isNull()) {
                // Taken before the item is added, so the size is the new item's position: "0" for
                // the first, "2" for the third. The last dated row wins.
                list.Tag = std::to_string(list.items.size());
                list.items.push_back(date.text());
            }
            formRecordset.MoveNext();
        }
    }
    // Also reached when rows exist but all their dates are Null.
    if (list.items.empty()) {
        list.items.push_back(dateText(today));
    }
    return list;
}

dao::Date computerDate() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    // tm_year counts from 1900 and tm_mon from 0: 103, 11, 2 is 2 December 2003.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

std::string dateText(const dao::Date& date) {
    // Going through dao::Value gives today's date the same form as the dates read from fields.
    return dao::Value(date).text();
}
