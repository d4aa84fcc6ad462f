// Storing one report, on a 10,000-row archive and on the full reference archive
// (bench/archive.h), each run on a fresh copy of the file: a typed line
// (StoreMetaf), the main window's store of a received report, the same store of
// a report already stored (what most polls do), and a bare prepared INSERT in
// autocommit as the floor.

#include "bench/archive.h"
#include "bench/store_paths.h"
#include "core/airports.h"
#include "core/report_text.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A fresh copy of the archive, with the current folder beside it so that the
// log lines of the stores are written as the program writes them.
std::filesystem::path prepare(benchmark::State& state) {
    const std::filesystem::path file = freshArchiveCopy(state.range(0));
    const std::filesystem::path folder = file.parent_path();
    std::filesystem::remove_all(folder / "log");
    std::filesystem::create_directories(folder / "log");
    std::filesystem::current_path(folder);
    return file;
}

bool tooMany(benchmark::State& state) {
    if (state.max_iterations > DistinctReports) {
        state.SkipWithError("more stores than distinct reports");
        return true;
    }
    return false;
}

void StoreMetafNew(benchmark::State& state) {
    const auto file = prepare(state);
    if (tooMany(state)) {
        return;
    }
    long n = 0;
    for (auto _ : state) {
        const std::string result = StoreMetaf(file, reportLine("LFTH", n++));
        if (!result.empty()) {
            state.SkipWithError(result.c_str());
            break;
        }
    }
}

void StoreMetafDuplicate(benchmark::State& state) {
    const auto file = prepare(state);
    const std::string line = reportLine("LFTH", 0);
    StoreMetaf(file, line);
    for (auto _ : state) {
        const std::string result = StoreMetaf(file, line);
        if (result.empty()) {
            state.SkipWithError("the copy was stored");
            break;
        }
    }
}

void ReceivedStoreNew(benchmark::State& state) {
    const auto file = prepare(state);
    if (tooMany(state)) {
        return;
    }
    dao::Database formDatabase;
    dao::Recordset formRecordset;
    long n = 0;
    for (auto _ : state) {
        // Decoding takes a few microseconds: the receive handler's, not the store's.
        const std::string text = reportLine("LFLL", n++);
        const DecodedReport report = decodeReportText(text);
        if (!storeReceived(formDatabase, formRecordset, file, report)) {
            state.SkipWithError("a new report was not stored");
            break;
        }
    }
}

void ReceivedStoreDuplicate(benchmark::State& state) {
    const auto file = prepare(state);
    dao::Database formDatabase;
    dao::Recordset formRecordset;
    const std::string text = reportLine("LFLL", 0);
    const DecodedReport report = decodeReportText(text);
    storeReceived(formDatabase, formRecordset, file, report);
    for (auto _ : state) {
        if (storeReceived(formDatabase, formRecordset, file, report)) {
            state.SkipWithError("the copy was stored");
            break;
        }
    }
}

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// One prepared statement on one open connection, each row its own transaction.
void BareInsert(benchmark::State& state) {
    const auto file = prepare(state);
    if (tooMany(state)) {
        return;
    }
    sqlite3* rawDb = nullptr;
    if (sqlite3_open_v2(file.c_str(), &rawDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the copy");
        sqlite3_close(rawDb);
        return;
    }
    const std::unique_ptr<sqlite3, SqliteCloser> db(rawDb);
    sqlite3_stmt* rawStatement = nullptr;
    sqlite3_prepare_v2(db.get(),
                       "INSERT INTO brize (NumAéroport, daterelevé, heurerelevé, forcenoeuds, "
                       "orientationdegré, forcerafale, brizevariable, secteur1, secteur2, "
                       "visibilité, temps, nuage, température, pression, METAF) VALUES (2, ?1, "
                       "?2, 12, '270', 0, 0, 0, 0, 'Visibility 10 Km or more', '', ' Few clouds "
                       "at 4000 ft', 8, 1021, ?3)",
                       -1, &rawStatement, nullptr);
    const std::unique_ptr<sqlite3_stmt, StatementCloser> insert(rawStatement);
    if (!insert) {
        state.SkipWithError(sqlite3_errmsg(db.get()));
        return;
    }
    long n = 0;
    for (auto _ : state) {
        const long minutes = n++;
        char date[32];
        std::snprintf(date, sizeof date, "2030-01-%02ld", 1 + minutes / (24 * 60));
        char time[32];
        std::snprintf(time, sizeof time, "%02ld:%02ld:00", minutes / 60 % 24, minutes % 60);
        const std::string text = reportLine("LFLL", minutes);
        sqlite3_bind_text(insert.get(), 1, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 2, time, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 3, text.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db.get()));
            break;
        }
        sqlite3_reset(insert.get());
    }
}

void archives(benchmark::internal::Benchmark* bench) {
    bench->Arg(10'000)->Arg(ArchiveRows)->Unit(benchmark::kMillisecond);
}

BENCHMARK(StoreMetafNew)->Apply(archives);
BENCHMARK(ReceivedStoreNew)->Apply(archives);
BENCHMARK(StoreMetafDuplicate)->Apply(archives);
BENCHMARK(ReceivedStoreDuplicate)->Apply(archives);
BENCHMARK(BareInsert)->Apply(archives);

} // namespace

BENCHMARK_MAIN();
