/*
 * Builds the SQL texts for the day and month queries by joining the fixed pieces of sources.h with
 * checked values. An unreadable date throws, while a bad month or year gives no query.
 */
#include "core/sources.h"

#include "platform/dao_sql.h"
#include "platform/failure.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

std::string dayQueryText(std::int32_t airportNumber, std::string_view chosenDate) {
    const auto date = dao::sql::parseDayFirstDate(chosenDate);
    if (!date) {
        throw Failure(failure_number::TypeMismatch,
                      "Type mismatch: '" + std::string(chosenDate) + "' is no date.");
    }
    // "02/12/2003", 2 December, becomes "12/02/2003": ten characters and the closing NUL, within
    // the 16.
    char monthFirst[16];
    std::snprintf(monthFirst, sizeof monthFirst, "%02d/%02d/%04d", date->month, date->day,
                  date->year);
    return std::string(DayQueryHead) + std::to_string(airportNumber) + std::string(DayQueryDate) +
           monthFirst + std::string(DayQueryOrder);
}

std::optional<std::string> monthlyQueryText(std::int32_t airport, int month,
                                            std::string_view year) {
    // The empty test is needed because all_of is true for an empty range; nine digits at most keep
    // the year below 1000000000.
    const bool digitsOnly =
        !year.empty() && year.size() <= 9 && std::all_of(year.begin(), year.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
    if (!digitsOnly || month < 0 || month > 12) {
        return std::nullopt;
    }
    return std::string(MonthlyQueryHead) + std::to_string(airport) +
           std::string(MonthlyQueryMonth) + std::to_string(month) + std::string(MonthlyQueryYear) +
           std::string(year);
}
