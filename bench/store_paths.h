#pragma once

#include "core/report_text.h"
#include "platform/dao.h"

#include <filesystem>
#include <string>

// The n-th of 40,320 distinct reports of a station (a minute each, days 1 to
// 28), in the station file's form, ended by its line feed.
std::string reportLine(const std::string& station, long n);
inline constexpr long DistinctReports = 28L * 24 * 60;

// The main window's store of a received report, through its two variables, as
// it logs the outcome. True when the row was stored.
bool storeReceived(dao::Database& formDatabase, dao::Recordset& formRecordset,
                   const std::filesystem::path& databaseFile, const DecodedReport& decoded);
