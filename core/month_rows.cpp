/*
 * Runs a query as a snapshot and copies it row by row into MonthRow values, so the result outlives
 * the recordset and the database, both closed before the return. Column helpers pass an absent
 * value on as an empty optional, so it stays apart from a real 0 or an empty text.
 */
#include "core/month_rows.h"

#include "platform/dao.h"

namespace {

std::optional<double> numberOf(const dao::Value& value) {
    return value.number();
}

std::optional<std::string> textOf(const dao::Value& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    return value.text();
}

MonthRow monthRowOf(const dao::Recordset& recordset) {
    MonthRow row;
    // A date that does not read leaves day empty, and the row is still kept.
    if (const auto date = recordset.field("daterelevé").date()) {
        row.day = date->day;
    }
    row.Orientation = textOf(recordset.field("Orientation"));
    row.brizemoyen = numberOf(recordset.field("brizemoyen"));
    row.brizemaxi = numberOf(recordset.field("brizemaxi"));
    row.heuredepointe = textOf(recordset.field("heuredepointe"));
    row.tempmoyen = numberOf(recordset.field("tempmoyen"));
    row.tempmaxi = numberOf(recordset.field("tempmaxi"));
    row.tempmini = numberOf(recordset.field("tempmini"));
    row.pmoyen = numberOf(recordset.field("pmoyen"));
    row.pmaxi = numberOf(recordset.field("pmaxi"));
    row.pmini = numberOf(recordset.field("pmini"));
    return row;
}

} // namespace

std::vector<MonthRow> readMonth(const std::filesystem::path& databaseFile,
                                const std::string& queryText) {
    auto database = dao::Database::Open(databaseFile);
    auto recordset = database.OpenRecordset(queryText, dao::RecordsetType::Snapshot);
    std::vector<MonthRow> rows;
    // Testing for the end before the first read makes a query without rows give an empty vector.
    while (!recordset.isEOF()) {
        rows.push_back(monthRowOf(recordset));
        recordset.MoveNext();
    }
    recordset.Close();
    database.Close();
    return rows;
}
