#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every source the program opens on database.mdb, as the engine is given it.
// Every text that selects from aéroports has two blanks after the table's name.

// Tables, opened by name.
inline constexpr std::string_view AirportTable = "Aéroports";
inline constexpr std::string_view ObservationTable = "Brize";

// Every airport: the station lookup and the airport picture's code.
inline constexpr std::string_view AllAirports = "select * from aéroports  ";
// The airports of every airport list.
inline constexpr std::string_view ActiveAirportsByCity =
    "select * from aéroports  where (activé = true) order by ville";
// Every airport in city order: the airport editor and the add form.
inline constexpr std::string_view AirportsByCity = "select * from aéroports  order by ville";

// The day query: head, airport number, date filter, the date month first, order.
inline constexpr std::string_view DayQueryHead =
    "select Brize.*, Format([HeureRelevé],'Short Time') AS HR from brize where numaéroport = ";
inline constexpr std::string_view DayQueryDate = " and daterelevé = #";
inline constexpr std::string_view DayQueryOrder = "# order by Format([HeureRelevé],'Short Time')";

// One row per distinct date of brize, of every airport and both writers, oldest first.
inline constexpr std::string_view DateListQuery =
    "SELECT Brize.DateRelevé From brize GROUP BY Brize.DateRelevé ORDER BY Brize.DateRelevé;";

// The monthly query: head, airport number, month filter, month, year filter, year.
inline constexpr std::string_view MonthlyQueryHead =
    "select [Heure de pointe selon brize].* from [Heure de pointe selon brize] where "
    "numaéroport = ";
inline constexpr std::string_view MonthlyQueryMonth = " and mois = ";
inline constexpr std::string_view MonthlyQueryYear = " and annee=";

// The day query of one airport's rows of the chosen date, in time order. The
// chosen date is the date chooser's text, read day first ("02/12/2003"); the
// literal is written month first with a four-digit year, so every stored year
// reads back (a two-digit year only reaches 1930 to 2029). A text that is no
// date fails with TypeMismatch.
std::string dayQueryText(std::int32_t airportNumber, std::string_view chosenDate);

// The monthly query of an airport number, a month number (0 when no month is
// chosen) and the year list's item text. The year must be digits only, or there
// is no query: no text chosen outside the program's own lists reaches the SQL.
std::optional<std::string> monthlyQueryText(std::int32_t airport, int month, std::string_view year);
