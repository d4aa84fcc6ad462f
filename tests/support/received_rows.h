#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace test_support {

// One received report of an airport as the main window stores it (its airport
// number, no place); the date day first. No temperature or pressure stores Null.
void storeReceivedRow(const std::filesystem::path& database, const std::string& date,
                      const std::string& time, int knots, std::optional<int> temperature,
                      std::optional<int> pressure, const std::string& code = "LFLL");

// March 2004 at Lyon: days 2, 3 and 5, day 3 without temperature or pressure;
// and a day of another airport and one of another month.
void storeMarch2004(const std::filesystem::path& database);

} // namespace test_support
