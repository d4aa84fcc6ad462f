/*
 * Measures the decoding of single reports, with a date passed in and without one. Both benchmarks
 * go through decodeAll, which loads the reports before timing starts and then cycles through them,
 * one report per iteration.
 */
#include "core/metaf.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The real reports as the station files deliver them: without the METAR or
// SPECI word the test file keeps, and ended by the file's line feed.
std::vector<std::string> stationFileReports() {
    // A file that cannot be opened yields an empty list, which decodeAll turns into a skipped
    // benchmark.
    std::ifstream file(ZARVO_BENCH_DATA_DIR "/metar-real.txt");
    std::vector<std::string> reports;
    for (std::string line; std::getline(file, line);) {
        for (const std::string_view word : {"METAR ", "SPECI "}) {
            if (line.starts_with(word)) {
                line.erase(0, word.size());
            }
        }
        reports.push_back(line + '\n');
    }
    return reports;
}

template <typename Decode> void decodeAll(benchmark::State& state, Decode decode) {
    const auto reports = stationFileReports();
    if (reports.empty()) {
        state.SkipWithError("no reports in metar-real.txt");
        return;
    }
    std::size_t next = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const std::string& report = reports[next];
        benchmark::DoNotOptimize(decode(report));
        bytes += static_cast<std::int64_t>(report.size());
        // Wraps to the first report after the last; with three reports the indexes run 0, 1, 2, 0.
        // The byte total is summed as it goes because report lengths differ.
        next = next + 1 == reports.size() ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
}

void DecodeWithGivenDate(benchmark::State& state) {
    decodeAll(state, [](const std::string& report) {
        return DecodeMetaf(report, UtcDate{2024, 5, 28});
    });
}

void DecodeWithClock(benchmark::State& state) {
    decodeAll(state, [](const std::string& report) { return DecodeMetaf(report); });
}

} // namespace

BENCHMARK(DecodeWithGivenDate);
BENCHMARK(DecodeWithClock);

BENCHMARK_MAIN();
