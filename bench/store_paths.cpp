/*
 * Supplies the store benchmarks with numbered report lines and with a store of a decoded report
 * that logs its outcome and reduces it to true or false.
 */
#include "bench/store_paths.h"

#include "core/airports.h"
#include "core/log.h"

#include <cstdio>

std::string reportLine(const std::string& station, long n) {
    // Numbers wrap at DistinctReports, so 40,320 repeats report 0. For n = 1500 the day is 1 +
    // 1500 / 1440 = 2 and the time 01:00, giving 020100Z.
    const long minutes = n % DistinctReports;
    char line[96];
    std::snprintf(line, sizeof line, "%s %02ld%02ld%02ldZ 27012KT 9999 FEW040 08/02 Q1021\n",
                  station.c_str(), 1 + minutes / (24 * 60), minutes / 60 % 24, minutes % 60);
    return line;
}

bool storeReceived(dao::Database& formDatabase, dao::Recordset& formRecordset,
                   const std::filesystem::path& databaseFile, const DecodedReport& decoded) {
    const MetafRecord& report = decoded.Record;
    const std::optional<Failure> failure = storeReceivedReport(
        formDatabase, formRecordset, databaseFile, report, decoded.TemperatureRead, decoded.Metaf);
    if (failure) {
        // A duplicate key gets its own log line; any other failure is logged with its description.
        // Both return false.
        if (failure->number() == dao::failure_number::DuplicateKey) {
            WriteLog("ERROR UPDATE : Possibility of duplicate " + report.Station);
        } else {
            WriteLog("ERROR UPDATE : " + failure->description());
        }
        return false;
    }
    WriteLog("New Metaf Recorded  * Lyon - Saint-Exupéry");
    return true;
}
