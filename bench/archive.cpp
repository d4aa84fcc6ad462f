/*
 * Builds SQLite files of generated airport reports for the benchmarks and hands out their paths.
 * archiveDatabase returns the file kept for a row count, or creates the schema in a .part file,
 * lets fill insert the rows in one transaction and renames the result. freshArchiveCopy goes
 * through archiveDatabase and then copies the file into a work subfolder, so that writes to the
 * copy leave the kept file alone. Failures leave as exceptions.
 */
#include "bench/archive.h"

#include "tools/schema.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
// Also finalizes when fill throws; sqlite3_close refuses a connection that still has a live
// statement.
struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Runs one or more statements separated by semicolons. SQLite allocates the error text, so it is
// copied and freed before the throw, which would otherwise leak it.
void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string failure = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(failure);
    }
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, as it indexes the table unchecked. February 2020 gives 28 + 1 = 29.
int daysIn(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Days[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

// Reports as the received path stores them, varied enough that every class,
// curve and icon of the graph is drawn; now and then no pressure or temperature.
void fill(sqlite3* db, long rows) {
    // Without journal or syncs the load is fast but cannot be rolled back, which is acceptable
    // only because the file is still the .part one. The single BEGIN spares a transaction for each
    // row.
    exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    for (int airport = 12; airport <= ArchiveAirports; ++airport) {
        // Airport 12 becomes LFXA and airport 20 LFXI; beyond 37 the last character would run past
        // Z.
        const std::string code = "LFX" + std::string(1, static_cast<char>('A' + airport - 12));
        exec(db,
             ("INSERT INTO aéroports (IDA, aéroport, ville, timezone, activé, préféré) VALUES ('" +
              code + "', 'Bench', 'Bench', '+1', 1, 0)")
                 .c_str());
    }
    sqlite3_stmt* raw = nullptr;
    const char* insert =
        "INSERT INTO brize (NumAéroport, daterelevé, heurerelevé, forcenoeuds, orientationdegré, "
        "forcerafale, brizevariable, secteur1, secteur2, visibilité, temps, nuage, température, "
        "pression, METAF) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, "
        "?15)";
    if (sqlite3_prepare_v2(db, insert, -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    const std::unique_ptr<sqlite3_stmt, StatementCloser> statement(raw);
    unsigned seed = 12345;
    // Gives 0 to bound - 1 from the upper 16 bits, as the low bits of such a generator repeat
    // quickly. The fixed seed makes runs repeatable, but an added or moved call changes the values
    // that follow.
    const auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    char date[32];
    char time[32];
    char metaf[160];
    long stored = 0;
    for (int year = ArchiveFirstYear; year < ArchiveFirstYear + ArchiveYears; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= daysIn(year, month); ++day) {
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
                for (int slot = 0; slot < 48; ++slot) {
                    std::snprintf(time, sizeof time, "%02d:%02d:00", slot / 2, slot % 2 * 30);
                    // A day takes 48 x 20 = 960 rows, and the 1,826 days make 1,752,960. A smaller
                    // count keeps the oldest rows: 10,000 ends on 11 January 2019 at 09:30. The
                    // outer loops then run on without inserting.
                    for (int airport = 1; airport <= ArchiveAirports && stored < rows;
                         ++airport, ++stored) {
                        // One report in twenty has variable wind, stored with a speed of 0 to -3;
                        // the METAF text below shows such a speed as 00.
                        const bool variable = next(20) == 0;
                        const int speed =
                            variable ? -static_cast<int>(next(4)) : static_cast<int>(next(55));
                        const int direction = static_cast<int>(next(36)) * 10;
                        const int temperature = static_cast<int>(next(40)) - 8;
                        const int pressure = 985 + static_cast<int>(next(50));
                        const bool rain = next(10) == 0;
                        const bool clouds = next(2) == 0;
                        std::snprintf(metaf, sizeof metaf,
                                      "LF%02d %02d%02d%02dZ %03d%02dKT 9999 %s %02d/03 Q%d",
                                      airport, day, slot / 2, slot % 2 * 30, direction,
                                      speed < 0 ? 0 : speed, clouds ? "FEW016" : "BKN030",
                                      temperature < 0 ? 0 : temperature, pressure);
                        sqlite3_stmt* s = statement.get();
                        sqlite3_bind_int(s, 1, airport);
                        // SQLITE_STATIC makes SQLite keep the pointer, so date, time and metaf
                        // must stay unchanged until the step is done. degrees dies with each pass
                        // while its binding remains, hence the copy.
                        sqlite3_bind_text(s, 2, date, -1, SQLITE_STATIC);
                        sqlite3_bind_text(s, 3, time, -1, SQLITE_STATIC);
                        sqlite3_bind_int(s, 4, speed);
                        const std::string degrees = variable ? "0" : std::to_string(direction);
                        sqlite3_bind_text(s, 5, degrees.c_str(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_int(s, 6, next(4) == 0 ? speed + 10 : 0);
                        sqlite3_bind_int(s, 7, variable ? 1 : 0);
                        sqlite3_bind_int(s, 8, 0);
                        sqlite3_bind_int(s, 9, 0);
                        sqlite3_bind_text(s, 10, "Visibility 10 Km or more", -1, SQLITE_STATIC);
                        sqlite3_bind_text(s, 11, rain ? " pluie" : "", -1, SQLITE_STATIC);
                        sqlite3_bind_text(
                            s, 12, clouds ? " Few clouds at 1600 ft" : " Broken clouds at 3000 ft",
                            -1, SQLITE_STATIC);
                        // Both branches must bind, because sqlite3_reset keeps the bindings and a
                        // skipped one would repeat the previous row's value.
                        if (next(30) == 0) {
                            sqlite3_bind_null(s, 13);
                            sqlite3_bind_null(s, 14);
                        } else {
                            sqlite3_bind_int(s, 13, temperature);
                            sqlite3_bind_int(s, 14, pressure);
                        }
                        sqlite3_bind_text(s, 15, metaf, -1, SQLITE_STATIC);
                        if (sqlite3_step(s) != SQLITE_DONE) {
                            throw std::runtime_error(sqlite3_errmsg(db));
                        }
                        // A stepped statement refuses new bindings until it is reset.
                        sqlite3_reset(s);
                    }
                }
            }
        }
    }
    exec(db, "COMMIT");
}

} // namespace

// Made under another name and renamed once complete, so a run cut short leaves
// no half-filled database behind.
std::filesystem::path archiveDatabase(long rows) {
    const std::filesystem::path folder(ZARVO_BENCH_FOLDER);
    const std::filesystem::path file =
        folder / (rows == ArchiveRows ? std::string("day-bench.mdb")
                                      : "archive-" + std::to_string(rows) + ".mdb");
    // The name alone decides: after a change to fill or the schema, the kept file must be deleted
    // to be rebuilt.
    if (std::filesystem::exists(file)) {
        return file;
    }
    std::filesystem::create_directories(folder);
    std::filesystem::path part = file;
    part += ".part";
    std::filesystem::remove(part);
    const std::string failure = createDatabase(ZARVO_SCHEMA_FILE, part);
    if (!failure.empty()) {
        throw std::runtime_error(failure);
    }
    {
        // This block closes the connection before the file is renamed.
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(part.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it has to be closed
            // too.
            sqlite3_close(raw);
            throw std::runtime_error("cannot open " + part.string());
        }
        const std::unique_ptr<sqlite3, SqliteCloser> db(raw);
        fill(db.get(), rows);
    }
    std::filesystem::rename(part, file);
    return file;
}

std::filesystem::path freshArchiveCopy(long rows) {
    const std::filesystem::path original = archiveDatabase(rows);
    std::filesystem::path copy = original.parent_path() / "work";
    std::filesystem::create_directories(copy);
    copy /= original.filename();
    // Calls with the same row count share one path, so a new copy replaces the earlier one.
    std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}
