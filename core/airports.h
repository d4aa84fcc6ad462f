#pragma once

#include "platform/failure.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class ListControl;
struct MetafRecord;

namespace dao {
class Database;
class Recordset;
} // namespace dao

// The station code of each position of the airport list filled last, whichever
// window's list that was. A list never holds more airports than this has entries.
inline constexpr int AirportCodesSize = 101;
extern std::array<std::string, AirportCodesSize> AirportCodes;

// Stores one typed report line, 8-bit text (ISO-8859-1), as a row of brize
// with the airport's place (lieu); the row's texts are UTF-8. The result is
// empty when the row was stored (or the line was empty), "Error : " and the
// failure's description when a database step failed or the line's date or time
// cannot be read (logged too; for an unreadable date or time nothing is
// stored), or "Erreur : Pas d'aéroport correspondant" when no airport has the
// line's station code.
std::string StoreMetaf(const std::filesystem::path& databaseFile, const std::string& line);

// The idx of the first airport whose IDA is the code, 0 when there is none.
// A failure to open or read the database reaches the caller.
std::int32_t AirportIndex(const std::filesystem::path& databaseFile, const std::string& code);

// Fills the list with the active airports in city order (as a reader sorts,
// without regard to case or accents), records their codes in AirportCodes, sets
// the list's Tag to the preferred airport's position and selects it. A failure
// to open or read the database reaches the caller, with the list, its Tag and
// AirportCodes as they were.
void FillAirportList(const std::filesystem::path& databaseFile, ListControl& list);

// The station code (IDA) of the airport numbered idx, looked up with variables
// of its own; empty when no airport has that number. A failure to open or read
// the database reaches the caller.
std::string airportCodeOf(const std::filesystem::path& databaseFile, std::int32_t idx);

// What the forecast right click needs of the airport numbered idx: its place
// (ville, " - ", aéroport) and its forecast code (a Null one is empty).
struct ForecastAirport {
    std::string place;
    std::string codeforecast;
};

// Looks the airport up through the main window's variables, which are closed
// and cleared again when this returns, also when it fails; nothing when no
// airport has that number. A failure to open or read the database reaches the
// caller.
std::optional<ForecastAirport> findForecastAirport(dao::Database& formDatabase,
                                                   dao::Recordset& formRecordset,
                                                   const std::filesystem::path& databaseFile,
                                                   std::int32_t idx);

// Stores a received report as a row of brize through the main window's
// variables, with the airport number of its station (AirportIndex; 0 when no
// airport has that code), skipping each failing step as writeObservation does;
// both variables are closed and cleared again. `metaf` is the report text as it
// was decoded. Nothing when the row was inserted, otherwise the most recent
// failure (3022 for a report already stored).
std::optional<Failure> storeReceivedReport(dao::Database& formDatabase,
                                           dao::Recordset& formRecordset,
                                           const std::filesystem::path& databaseFile,
                                           const MetafRecord& report, bool temperatureRead,
                                           const std::string& metaf);

// " * " before an airport with a forecast code, three blanks otherwise.
std::string airportListItem(const std::string& codeforecast, const std::string& ville,
                            const std::string& aeroport);

// A FindFirst criteria matching a text field exactly, whatever the text holds.
std::string textCriteria(const std::string& field, const std::string& text);
