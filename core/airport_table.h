#pragma once

#include "core/steps.h"
#include "platform/dao.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The reads and writes of the airport editor and the add-airport form, every one
// on every airport in city order. Each opens the file and its recordset and
// closes both before it returns; a failure to open, read or write the database
// reaches the caller as a Failure (platform/failure.h) unless said otherwise.

// One airport as the editor lists it. A Null activé or préféré counts as false.
struct EditorAirport {
    std::string item; // ville, " - ", aéroport
    std::int32_t idx = 0;
    bool active = false;
    bool preferred = false;
};

// Every airport, in city order.
std::vector<EditorAirport> readEditorAirports(const std::filesystem::path& databaseFile);

// What "Validate" writes of one listed airport.
struct AirportChoice {
    std::int32_t idx = 0;
    bool active = false;
};

// Writes activé of every chosen airport and préféré, true where the row's idx as
// decimal text equals preferredTag ("0": none), in one transaction: every row or
// none. An airport whose row is gone since it was listed is skipped.
void writeAirportChoices(const std::filesystem::path& databaseFile,
                         const std::vector<AirportChoice>& choices,
                         const std::string& preferredTag);

// The record count the airport table's dynaset reports right after opening.
int airportRecordCount(const std::filesystem::path& databaseFile);

// The new airport of the add form, its texts as typed (the code in upper case).
struct NewAirport {
    std::string IDA;
    std::string aéroport;
    std::string timezone;
    std::string ville;
};

// The airport table as one "Confirm" of the add form uses it: opened once, asked
// whether a code is in use, then given the new row. Opening never throws: its
// failure is kept and comes out of add.
class AirportAddition final {
public:
    explicit AirportAddition(const std::filesystem::path& databaseFile);
    AirportAddition(const AirportAddition&) = delete;
    AirportAddition& operator=(const AirportAddition&) = delete;

    // Whether an airport has the code. Without the table no code is known to be
    // in use; the add then fails and says why.
    bool codeInUse(const std::string& ida);
    // Appends the airport, active and not preferred, and closes the table. A
    // failure anywhere (the opening's included) leaves the row out altogether.
    void add(const NewAirport& airport);

private:
    Steps m_opening;
    dao::Database m_database;
    dao::Recordset m_rows;
};
