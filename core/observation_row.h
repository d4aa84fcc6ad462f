#pragma once

#include "core/metaf.h"
#include "core/steps.h"
#include "platform/dao.h"
#include "platform/failure.h"

#include <functional>
#include <optional>
#include <string>

// The one field in which the two paths that store a report differ, written
// first: the airport number of a received report, the place of a typed line.
struct FirstField {
    std::string name;
    std::function<dao::Value()> value; // worked out inside its own step
};

FirstField airportNumberField(std::function<std::int32_t()> airportNumber);
FirstField placeField(std::string place);

// Why the report's date or time cannot be stored, as the table's date and time
// columns convert them (a day-first date, an hh:mm time), the date first;
// nothing when both read. A report without them is no observation.
std::optional<Failure> unreadableDateTime(const MetafRecord& report);

// Appends one report as a row of brize: opens the table "Brize" as a dynaset
// into `recordset` on the open `database`, adds a row, sets the first field and
// then the report's fields in the table's order, updates and closes the
// recordset. Each of these is a step of its own, and `steps` keeps the most
// recent failure for the caller to judge the outcome by. A failing field is
// skipped and the next one runs; a report whose date or time cannot be read, a
// table that cannot be opened or a first field that cannot be worked out stores
// no row at all. `metaf` is the report text as it was decoded;
// `temperatureRead` says whether it had a temperature (else Null is stored).
// True when the row was inserted.
bool writeObservation(Steps& steps, dao::Database& database, dao::Recordset& recordset,
                      const FirstField& first, const MetafRecord& report, bool temperatureRead,
                      const std::string& metaf);
