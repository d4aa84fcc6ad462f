// The memory a station needs to store reports into the full reference archive:
// on a fresh copy of it, 100 received reports stored as the main window stores
// them, each polled again (a duplicate), and 100 typed lines through StoreMetaf.
// Prints the process's peak resident size.

#include "bench/archive.h"
#include "bench/store_paths.h"
#include "core/airports.h"
#include "core/report_text.h"

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main() {
    const std::filesystem::path file = freshArchiveCopy(ArchiveRows);
    std::filesystem::current_path(file.parent_path());
    std::filesystem::create_directories("log");

    dao::Database formDatabase;
    dao::Recordset formRecordset;
    int stored = 0;
    int refused = 0;
    int typed = 0;
    for (long n = 0; n < 100; ++n) {
        const std::string text = reportLine("LFLL", n);
        const DecodedReport report = decodeReportText(text);
        stored += storeReceived(formDatabase, formRecordset, file, report) ? 1 : 0;
        refused += storeReceived(formDatabase, formRecordset, file, report) ? 0 : 1;
        typed += StoreMetaf(file, reportLine("LFTH", n)).empty() ? 1 : 0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("stored %d, duplicates refused %d, typed %d; peak resident %.1f MB\n", stored,
                refused, typed, static_cast<double>(usage.ru_maxrss) / 1024.0);
    return stored == 100 && refused == 100 && typed == 100 ? 0 : 1;
}
