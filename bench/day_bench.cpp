// The day graph, the date list and the monthly chart on the reference archive
// (bench/archive.h): 20 airports x 5 years of half-hourly reports.

#include "bench/archive.h"
#include "core/day_rows.h"
#include "core/month_rows.h"
#include "core/sources.h"
#include "core/wind.h"
#include "platform/dao.h"
#include "station/day_graph.h"
#include "statistics/monthly_chart.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// The day and month must lie within the archive's years, 2019 to 2023, or the row checks below
// fail.
constexpr int ShownAirport = 7;
constexpr const char* ShownDate = "15/06/2021";
constexpr int ShownMonth = 6;
constexpr const char* ShownYear = "2021";

// Draws nothing; counts the marks so the drawing is not for nothing.
class CountingSurface final : public Surface {
public:
    double TextWidth(std::string_view text) const override {
        // Fixed metrics stand in for a font: 90 units a byte, so "2021" is 360 wide and an
        // accented UTF-8 letter counts twice.
        return 90.0 * static_cast<double>(text.size());
    }
    double TextHeight(std::string_view) const override { return 195; }
    double ScaleWidth() const override { return 11715; }
    double ScaleHeight() const override { return 4515; }

    long marks = 0;

protected:
    // Restarting the count at each clear keeps it from adding up over all iterations.
    void clearDrawing() override { marks = 0; }
    void drawLine(double, double, double, double, Rgb) override { ++marks; }
    void drawBox(double, double, double, double, Rgb) override { ++marks; }
    void drawEllipse(double, double, double, double, Rgb) override { ++marks; }
    void drawText(double, double, std::string_view) override { ++marks; }
};

// The first call may have to build the whole archive, so the benchmarks call this before their
// timed loop; later calls reuse the path.
const std::filesystem::path& database() {
    static const std::filesystem::path file = archiveDatabase();
    return file;
}

// Times reading and drawing together; the palette, the path and the layout are prepared outside
// the loop. The two dao variables are reused from one pass to the next.
void ShowDay(benchmark::State& state) {
    fillWindPalette();
    const auto& file = database();
    const DayLayout layout;
    CountingSurface surface;
    dao::Database formDatabase;
    dao::Recordset formRecordset;
    for (auto _ : state) {
        const auto rows = readDay(formDatabase, formRecordset, file, ShownAirport, ShownDate);
        const DayDrawing drawing = drawDay(surface, rows, layout);
        benchmark::DoNotOptimize(drawing);
        // One row per half hour makes 48. Without this check, a day that is missing would pass as
        // a very fast result. SkipWithError does not leave the loop, so the break is needed.
        if (rows.size() != 48) {
            state.SkipWithError("the shown day should hold 48 rows");
            break;
        }
    }
    state.counters["marks"] = static_cast<double>(surface.marks);
}
BENCHMARK(ShowDay)->Unit(benchmark::kMillisecond);

void FillDateList(benchmark::State& state) {
    const auto& file = database();
    dao::Database formDatabase;
    dao::Recordset formRecordset;
    std::size_t items = 0;
    for (auto _ : state) {
        // computerDate() is called in each pass, so its cost is part of the measured time.
        const DateList list = readDateList(formDatabase, formRecordset, file, computerDate());
        items = list.items.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(FillDateList)->Unit(benchmark::kMillisecond);

// The statistics window's query of one airport's month, read as the chart reads it.
void MonthlyQuery(benchmark::State& state) {
    const auto& file = database();
    // Built once, outside the timing. The result is dereferenced unchecked, so the constants must
    // remain a choice that yields a query.
    const std::string query = *monthlyQueryText(ShownAirport, ShownMonth, ShownYear);
    std::size_t days = 0;
    for (auto _ : state) {
        const auto rows = readMonth(file, query);
        days = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["days"] = static_cast<double>(days);
    // Looks at the last pass only, one row for each day of June, which keeps the check out of the
    // measured time.
    if (days != 30) {
        state.SkipWithError("June should hold 30 days");
    }
}
BENCHMARK(MonthlyQuery)->Unit(benchmark::kMillisecond);

// The query and the chart drawn from it, as the statistics window shows a month.
void MonthlyChart(benchmark::State& state) {
    fillWindPalette();
    const auto& file = database();
    // Same query as in MonthlyQuery, so the difference between the two timings is roughly the cost
    // of drawing.
    const std::string query = *monthlyQueryText(ShownAirport, ShownMonth, ShownYear);
    const MonthLayout layout;
    const CurveToggles toggles;
    CountingSurface surface;
    for (auto _ : state) {
        const auto rows = readMonth(file, query);
        const MonthDrawing drawing = drawMonth(surface, rows, layout, toggles);
        benchmark::DoNotOptimize(drawing);
    }
    state.counters["marks"] = static_cast<double>(surface.marks);
}
BENCHMARK(MonthlyChart)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
