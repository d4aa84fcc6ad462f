#pragma once

#include "core/metaf.h"
#include "core/steps.h"
#include "platform/dao.h"

#include <functional>
#include <string>

// The one field in which the two paths that store a report differ, written
// first: the airport number of a received report, the place of a typed line.
struct FirstField {
    std::string name;
    std::function<dao::Value()> value; // worked out inside its own step
};

FirstField airportNumberField(std::function<std::int32_t()> airportNumber);
FirstField placeField(std::string place);

// Appends one report as a row of brize: opens the table "Brize" as a dynaset
// into `recordset` on the open `database`, adds a row, sets the first field and
// then the report's fields in the table's order, updates and closes the
// recordset. Each of these is a step of its own: a failing one is skipped, the
// next one runs, and `steps` keeps the most recent failure for the caller to
// judge the outcome by. `metaf` is the report text as it was decoded;
// `temperatureRead` says whether it had a temperature (else Null is stored).
void writeObservation(Steps& steps, dao::Database& database, dao::Recordset& recordset,
                      const FirstField& first, const MetafRecord& report, bool temperatureRead,
                      const std::string& metaf);
