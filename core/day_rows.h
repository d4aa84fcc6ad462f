#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dao {
class Database;
class Recordset;
struct Date;
} // namespace dao

// What the day graph and the date chooser read from brize. Each read opens the
// file into the main window's FormDatabase and its recordset into FormRecordset,
// reads and closes and clears both before it returns, also when it fails.
// Database failures come out as Failure (platform/failure.h).

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The fields of a brize row that the graph and the last observation read; no
// value is a Null field. The date and the time are also kept in the text form
// the database gives them ("dd/mm/yyyy", "hh:mm:ss") for the last observation.
struct DayRow {
    std::optional<std::string> daterelevé;
    std::optional<TimeOfDay> heurerelevé;
    std::optional<std::string> heurerelevéText;
    std::optional<std::int16_t> forcenoeuds; // knots, negative for a variable wind
    std::optional<std::string> orientationdegré;
    std::optional<std::int16_t> forcerafale;
    std::optional<bool> brizevariable;
    std::optional<std::int16_t> secteur1;
    std::optional<std::int16_t> secteur2;
    std::optional<std::string> visibilité;
    std::optional<std::string> temps;
    std::optional<std::string> nuage;
    std::optional<std::int16_t> température;
    std::optional<std::int16_t> pression;
    std::optional<std::string> METAF;
};

// One airport's rows of the chosen date (the date chooser's text, day first),
// in time order. A field holding what its column cannot hold fails with
// TypeMismatch, and so does a chosen text that is no date.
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
