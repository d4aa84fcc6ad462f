#pragma once

#include "platform/dao.h"
#include "station/day_graph.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the day graph, the date chooser and the airport picture read from the
// database, as functions the main window calls. Each opens the file, opens one
// recordset, reads and closes both before it returns, also when it fails; the
// window's FormDatabase and FormRecordset are passed where it uses them.
// Database failures come out as Failure (platform/failure.h).

// The current row of a recordset on brize, every field converted; Null stays
// Null. A field holding what its column cannot hold fails with TypeMismatch.
DayRow dayRowOf(const dao::Recordset& recordset);

// The rows of the chosen day through the window's variables, which are closed
// and cleared again when this returns.
std::vector<DayRow> readDay(dao::Database& formDatabase, dao::Recordset& formRecordset,
                            const std::filesystem::path& databaseFile, std::int32_t airportNumber,
                            std::string_view chosenDate);

// The date chooser's items: every date of brize as the database writes it
// ("dd/mm/yyyy"), oldest first, and its Tag, the position of the newest. With
// no rows, today's date is the only item and Tag is "0".
struct DateList {
    std::vector<std::string> items;
    std::string Tag = "0";
};

DateList readDateList(dao::Database& formDatabase, dao::Recordset& formRecordset,
                      const std::filesystem::path& databaseFile, const dao::Date& today);

// The computer's current date.
dao::Date computerDate();

// A date in the database's text form, "02/12/2003".
std::string dateText(const dao::Date& date);

// The picture of an airport, below the current folder: its own file when its code
// may name one and the file is there, otherwise the fallback picture, and then
// notFound holds the log line "File Not Found: <the path it would have used>".
struct AirportPicture {
    std::string path;
    std::string notFound;
};

// Looks the airport up with variables of its own and writes notFound to the log.
// An airport number that finds no row has an empty code.
AirportPicture findAirportPicture(const std::filesystem::path& databaseFile, std::int32_t idx);
