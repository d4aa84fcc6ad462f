#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// One row of the saved query, one observed day of an airport's month; no value is
// a Null (or a value that is no number). Numbers are kept as the query gives
// them; the day texts round some of them.
struct MonthRow {
    std::optional<int> day;                 // the day of the month of daterelevé
    std::optional<std::string> Orientation; // degrees, as text
    std::optional<double> brizemoyen;
    std::optional<double> brizemaxi;
    std::optional<std::string> heuredepointe; // its default text form
    std::optional<double> tempmoyen;
    std::optional<double> tempmaxi;
    std::optional<double> tempmini;
    std::optional<double> pmoyen;
    std::optional<double> pmaxi;
    std::optional<double> pmini;
};

// The rows of the monthly query (monthlyQueryText, core/sources.h), in the
// query's own order, with variables of its own. A failure to open the database
// or run the query reaches the caller.
std::vector<MonthRow> readMonth(const std::filesystem::path& databaseFile,
                                const std::string& queryText);
