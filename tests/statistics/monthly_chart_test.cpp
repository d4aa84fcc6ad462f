/*
 * Draws months of rows on a recording surface and checks the recorded marks by kind, colour, order
 * and coordinates. dayRow builds a complete row, a test alters the values it is about, and draw
 * clears the record before charting, so the checks see one drawing at a time. marks and the
 * filters built on it skip the clear and the grid, which the first test covers on its own. The
 * last test leaves the surface out and compares the text that DaySummary builds from a row.
 * Heights run downwards to 5000 at the foot of the chart, at 100 per knot.
 */
#include "statistics/monthly_chart.h"

#include "core/wind.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using test_support::RecordingSurface;
using Kind = RecordingSurface::Kind;
using Operation = RecordingSurface::Operation;

constexpr Rgb GridGrey{224, 224, 224};
constexpr Rgb PressureBoundLine{230, 230, 170};
constexpr Rgb Olive{128, 128, 0};
constexpr Rgb TemperatureBoundLine{192, 192, 255};
constexpr Rgb Purple{192, 0, 192};
constexpr Rgb ArrowRed{150, 0, 0};
// This is also the index of the first mark that belongs to a row, 1 + 24 + 31 = 56. marks starts
// there, so it must change together with the number of grid lines, or grid lines slip into the
// filters or day marks drop out.
constexpr std::size_t GridOperations = 1 + 24 + 31; // the clear, then the grid

double dayLeft(int day) {
    return 240.0 * (day - 1);
}

// Points stand 7.5 past the middle of the 240-wide column: day 1 spans 0 to 240 and has its centre
// at 127.5, day 2 at 367.5.
double dayCentre(int day) {
    return dayLeft(day) + 127.5;
}

// A day with wind, temperature and pressure; each test changes what it is about.
MonthRow dayRow(int day) {
    MonthRow row;
    row.day = day;
    row.Orientation = "220";
    row.brizemoyen = 10;
    row.brizemaxi = 25;
    row.heuredepointe = "14:30:00";
    row.tempmoyen = 8;
    row.tempmaxi = 12;
    row.tempmini = 3;
    row.pmoyen = 1015;
    row.pmaxi = 1018;
    row.pmini = 1011;
    return row;
}

class MonthChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The palette has to be filled before a test compares a bar's fill with WindPalette. The
        // black text colour set next is the one expected on the mean bar's outline.
        fillWindPalette();
        surface.setForeColor(Rgb{0, 0, 0});
    }

    // Without toggles the bars and both curves are drawn. The marks of the previous draw are gone
    // after this call, so a test that still needs them must hold a copy.
    MonthDrawing draw(const std::vector<MonthRow>& rows, CurveToggles toggles = {}) {
        surface.forget();
        return drawMonth(surface, rows, layout, toggles);
    }

    std::vector<Operation> marks(const std::function<bool(const Operation&)>& wanted) const {
        std::vector<Operation> found;
        const auto& all = surface.operations();
        for (std::size_t k = GridOperations; k < all.size(); ++k) {
            if (wanted(all[k])) {
                found.push_back(all[k]);
            }
        }
        return found;
    }

    std::vector<Operation> boxes() const {
        return marks([](const Operation& o) { return o.kind == Kind::Box; });
    }

    // Segments and points come back together in drawing order, so a test can check that a segment
    // precedes the circles over its ends. The two bounds of a quantity share one colour, so their
    // marks are returned in one list.
    std::vector<Operation> curve(Rgb colour) const {
        return marks([&](const Operation& o) {
            return o.colour == colour && (o.kind == Kind::Line || o.kind == Kind::Circle);
        });
    }

    // An arrow is a line with a dot; keeping just the line makes the count equal the number of
    // arrows.
    std::vector<Operation> arrows() const {
        return marks(
            [](const Operation& o) { return o.kind == Kind::Line && o.colour == ArrowRed; });
    }

    RecordingSurface surface;
    MonthLayout layout;
};

TEST_F(MonthChartTest, AMonthWithoutRowsIsTheClearAndTheGrid) {
    const auto drawing = draw({});
    const auto& operations = surface.operations();
    ASSERT_EQ(operations.size(), GridOperations);
    EXPECT_EQ(operations[0].kind, Kind::Cls);
    // Lines are 200 apart, which is 2 knots: i = 1 lies at 4800 and i = 24 at 200. The foot and
    // the top of the chart get no line of their own.
    for (int i = 1; i <= 24; ++i) {
        const auto& line = operations[static_cast<std::size_t>(i)];
        EXPECT_EQ(line.kind, Kind::Line);
        EXPECT_EQ(line.colour, GridGrey);
        EXPECT_EQ(line.drawWidth, 1);
        EXPECT_DOUBLE_EQ(line.y1, 5000 - 200 * i) << i;
        EXPECT_DOUBLE_EQ(line.y2, 5000 - 200 * i) << i;
        EXPECT_DOUBLE_EQ(line.x1, 15);
        EXPECT_DOUBLE_EQ(line.x2, 7425);
    }
    // The horizontal lines take indices 1 to 24, so day d's line is at 24 + d. It stands at the
    // right end of the day's column, 15 beyond the end of its mean bar.
    for (int d = 1; d <= 31; ++d) {
        const auto& line = operations[static_cast<std::size_t>(24 + d)];
        EXPECT_EQ(line.colour, GridGrey);
        EXPECT_DOUBLE_EQ(line.x1, 15 + 240 * d) << d;
        EXPECT_DOUBLE_EQ(line.x2, 15 + 240 * d) << d;
        EXPECT_DOUBLE_EQ(line.y1, 5000);
        EXPECT_DOUBLE_EQ(line.y2, 0);
    }
    EXPECT_DOUBLE_EQ(operations.back().x1, 7455) << "day 31's right end";
    for (const auto& summary : drawing.DaySummary) {
        EXPECT_FALSE(summary.has_value()) << "no day has a row";
    }
}

TEST_F(MonthChartTest, WindBarsByClassHeldAtTen) {
    // The expected classes fit (knots - 1) / 5 rounded half to even: 8.5 gives 1.5 and so 2, 3.5
    // gives 0.5 and so 0, and 54 gives 10.6 and so 11 before it is held at 10.
    const struct {
        std::optional<double> maxi;
        std::optional<double> moyen;
        int maxiClass;
        int moyenClass;
    } cases[] = {
        {25, 10, 5, 2},
        {8.5, 3.5, 2, 0}, // halves go to the even class
        {60, 54, 10, 10}, // classes 12 and 11, held at 10
        {80, 0, 10, 0},
        {std::nullopt, 10, -1, 2}, // a Null draws no bar of its own
        {25, std::nullopt, 5, -1},
    };
    for (const auto& c : cases) {
        auto row = dayRow(3);
        row.brizemaxi = c.maxi;
        row.brizemoyen = c.moyen;
        draw({row});
        const auto drawn = boxes();
        // Bars are read in drawing order, the maximum first and the mean over it. k advances just
        // for a value that is present, so with a Null maximum the mean bar is expected at index 0.
        std::size_t k = 0;
        if (c.maxi) {
            ASSERT_LT(k, drawn.size());
            const auto& bar = drawn[k++];
            // The maximum bar is inset by 30 on both sides: for day 3 it runs from 510 to 690,
            // within the mean bar's 480 to 720.
            EXPECT_DOUBLE_EQ(bar.x1, dayLeft(3) + 30);
            EXPECT_DOUBLE_EQ(bar.x2, dayLeft(3) + 210);
            EXPECT_DOUBLE_EQ(bar.y1, 5000);
            EXPECT_DOUBLE_EQ(bar.y2, 5000 - 100 * *c.maxi);
            EXPECT_EQ(bar.fillColor, WindPalette[static_cast<std::size_t>(c.maxiClass)]);
            EXPECT_EQ(bar.colour, layout.WindowBackground);
            EXPECT_EQ(bar.fillStyle, Surface::FillSolid);
        }
        if (c.moyen) {
            ASSERT_LT(k, drawn.size());
            const auto& bar = drawn[k++];
            EXPECT_DOUBLE_EQ(bar.x1, dayLeft(3));
            EXPECT_DOUBLE_EQ(bar.x2, dayLeft(3) + 240);
            EXPECT_DOUBLE_EQ(bar.y2, 5000 - 100 * *c.moyen);
            EXPECT_EQ(bar.fillColor, WindPalette[static_cast<std::size_t>(c.moyenClass)]);
            EXPECT_EQ(bar.colour, surface.ForeColor()) << "the surface's text colour";
        }
        EXPECT_EQ(drawn.size(), k) << c.maxi.value_or(-1) << " / " << c.moyen.value_or(-1);
    }
}

TEST_F(MonthChartTest, CurvePointsOnTheirScales) {
    auto row = dayRow(1);
    row.pmoyen = 1015;
    row.tempmoyen = 0;
    row.tempmaxi = 20;
    row.tempmini = 40;
    row.pmaxi = 1040;
    row.pmini = 960;
    draw({row});
    // On both scales one unit is 62.5 high. Pressure starts with 960 hPa at 5000, so 1015 gives
    // 5000 - 55 * 62.5 = 1562.5. Temperature has 0 °C at 2475, so 20 °C gives 1225 and 40 °C gives
    // -25, which is above the chart and is not held at its edge.
    const struct {
        Rgb colour;
        std::vector<double> ys;
    } cases[] = {
        {Olive, {1562}},  // 1562.5, halves to even
        {Purple, {2475}}, // on the 0 °C line
        {PressureBoundLine, {5000, 0}},
        {TemperatureBoundLine, {-25, 1225}}, // mini (40 °C) first, then maxi (20 °C)
    };
    for (const auto& c : cases) {
        const auto points = curve(c.colour);
        ASSERT_EQ(points.size(), c.ys.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            EXPECT_EQ(points[k].kind, Kind::Circle);
            EXPECT_EQ(points[k].radiusX, 48);
            EXPECT_EQ(points[k].drawWidth, 1);
            EXPECT_DOUBLE_EQ(points[k].x1, dayCentre(1));
            EXPECT_DOUBLE_EQ(points[k].y1, c.ys[k]);
        }
    }
    // pmini, pmaxi, pmoyen, tempmini, tempmaxi, tempmoyen.
    const auto circles =
        marks([](const Operation& o) { return o.kind == Kind::Circle && o.radiusX == 48; });
    // Radius 48 sets the curve points apart from the arrow's dot of radius 30. Bounds come before
    // their mean, so the mean's point ends up on top where they meet.
    ASSERT_EQ(circles.size(), 6u);
    EXPECT_EQ(circles[0].fillColor, (Rgb{255, 255, 220}));
    EXPECT_EQ(circles[2].fillColor, (Rgb{255, 255, 192}));
    EXPECT_EQ(circles[3].fillColor, (Rgb{220, 220, 255}));
    EXPECT_EQ(circles[5].fillColor, (Rgb{255, 192, 255}));
}

TEST_F(MonthChartTest, LaterDaysJoinTheirPointsAcrossGaps) {
    auto first = dayRow(2);
    auto noPressure = dayRow(3);
    noPressure.pmoyen = std::nullopt;
    auto last = dayRow(5);
    last.pmoyen = 1013;
    draw({first, noPressure, last});

    const auto pressure = curve(Olive);
    ASSERT_EQ(pressure.size(), 4u) << "a lone circle, then segment, circle again, new circle";
    EXPECT_EQ(pressure[0].kind, Kind::Circle);
    EXPECT_EQ(pressure[1].kind, Kind::Line);
    EXPECT_EQ(pressure[1].drawWidth, 2);
    EXPECT_DOUBLE_EQ(pressure[1].x1, dayCentre(2));
    EXPECT_DOUBLE_EQ(pressure[1].y1, 1562);
    EXPECT_DOUBLE_EQ(pressure[1].x2, dayCentre(5)) << "across day 3 without pressure";
    // 1013 hPa gives 5000 - 53 * 62.5 = 1687.5. A segment ends at the exact height but starts from
    // the rounded height of the earlier point, while the circles use rounded heights at both ends.
    EXPECT_DOUBLE_EQ(pressure[1].y2, 1687.5) << "the exact y";
    EXPECT_DOUBLE_EQ(pressure[2].x1, dayCentre(2)) << "drawn again over the segment's start";
    EXPECT_DOUBLE_EQ(pressure[3].x1, dayCentre(5));
    EXPECT_DOUBLE_EQ(pressure[3].y1, 1688);

    // Both bounds of each quantity follow the same rule: three days, two segments.
    EXPECT_EQ(curve(Purple).size(), 1u + 3 + 3);
    EXPECT_EQ(curve(TemperatureBoundLine).size(), 2 * (1u + 3 + 3));
    // Day 3 still has its pmaxi and pmini, yet the count is that of two days: a missing mean takes
    // the bounds of that day with it.
    EXPECT_EQ(curve(PressureBoundLine).size(), 2 * (1u + 3));
}

TEST_F(MonthChartTest, TheBoxesSayWhatIsDrawnAndTheDayKeepsItsTextAndArrow) {
    const struct {
        CurveToggles toggles;
        std::size_t bars;
        std::size_t pressurePoints;
        std::size_t temperaturePoints;
    } cases[] = {
        {{true, true, true}, 2, 1, 1},    {{false, true, true}, 2, 0, 1},
        {{true, false, true}, 2, 1, 0},   {{true, true, false}, 0, 1, 1},
        {{false, false, false}, 0, 0, 0},
    };
    // The toggles are pressure, temperature and wind, in that order. With a single row a curve is
    // one lone circle, so its count is 1 or 0.
    for (const auto& c : cases) {
        const auto drawing = draw({dayRow(7)}, c.toggles);
        EXPECT_EQ(boxes().size(), c.bars);
        EXPECT_EQ(curve(Olive).size(), c.pressurePoints);
        EXPECT_EQ(curve(Purple).size(), c.temperaturePoints);
        EXPECT_EQ(arrows().size(), 1u);
        // Summaries are indexed from zero, so day 7 is at 6.
        EXPECT_EQ(drawing.DaySummary[6], DaySummary(dayRow(7)));
    }
}

TEST_F(MonthChartTest, AWindArrowUnderEachDay) {
    const struct {
        std::optional<std::string> orientation;
        std::size_t arrows;
    } cases[] = {{"0", 1},   {"220", 1}, {"359.5", 1}, {std::nullopt, 0},
                 {"abc", 0}, {"", 0},    {"99999", 0}};
    // A direction that is Null or cannot be used leaves out the arrow and nothing else.
    for (const auto& c : cases) {
        auto row = dayRow(4);
        row.Orientation = c.orientation;
        draw({row});
        const auto drawn = arrows();
        ASSERT_EQ(drawn.size(), c.arrows) << c.orientation.value_or("(Null)");
        if (c.arrows == 1) {
            // Checking the midpoint instead of the ends lets one expectation serve all directions:
            // the arrow is centred 120 below the foot of the chart.
            EXPECT_NEAR((drawn[0].x1 + drawn[0].x2) / 2, dayCentre(4), 1e-6);
            EXPECT_NEAR((drawn[0].y1 + drawn[0].y2) / 2, 5120, 1e-6);
        }
        EXPECT_EQ(boxes().size(), 2u) << "the bars are drawn either way";
    }
    auto north = dayRow(4);
    north.Orientation = "0";
    draw({north});
    const auto dot =
        marks([](const Operation& o) { return o.kind == Kind::Circle && o.radiusX == 30; });
    ASSERT_EQ(dot.size(), 1u);
    // y grows downwards, so north is the smaller value, 5057.
    EXPECT_NEAR(dot[0].y1, 5120 - 63, 1e-3) << "the dot on the north end";
}

TEST_F(MonthChartTest, DrawingTheSameMonthTwiceGivesTheSameChart) {
    const std::vector<MonthRow> rows{dayRow(1), dayRow(2), dayRow(9)};
    draw(rows);
    // This has to be a copy, because the next draw clears the record. A last point kept from the
    // first run would show up as an extra segment from day 9 back to day 1.
    const auto first = surface.operations();
    draw(rows);
    const auto& second = surface.operations();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(first[k].kind, second[k].kind);
        EXPECT_DOUBLE_EQ(first[k].x1, second[k].x1);
        EXPECT_DOUBLE_EQ(first[k].y1, second[k].y1);
        EXPECT_DOUBLE_EQ(first[k].x2, second[k].x2);
        EXPECT_DOUBLE_EQ(first[k].y2, second[k].y2);
    }
}

TEST(DaySummary, TenLinesWithTheirLabelsAndUnits) {
    // An empty Orientation reads as North in the text, although the arrow test expects no arrow
    // for it. Null, "///" and "380" leave the sector's name blank.
    const struct {
        std::function<void(MonthRow&)> change;
        const char* text;
    } cases[] = {
        {[](MonthRow&) {},
         "Secteur South West °\r\nMoyen   10 Nds\r\nMaxi    25 Nds à 14:30:00\r\n\r\n"
         "T° moy  8 °C\r\nT° maxi 12 °C\r\nT° mini 3 °C\r\n"
         "P  moy  1015 Hpa\r\nP  maxi 1018 Hpa\r\nP  mini 1011 Hpa\r\n"},
        // Means are rounded half to even; the others stand as the query gives them.
        {[](MonthRow& r) {
             // 12.5 becomes 12, 13.5 becomes 14 and 1012.5 becomes 1012, while the maximum of 17.5
             // keeps its decimal.
             r.brizemoyen = 12.5;
             r.tempmoyen = 13.5;
             r.pmoyen = 1012.5;
             r.brizemaxi = 17.5;
             r.tempmini = -2;
         },
         "Secteur South West °\r\nMoyen   12 Nds\r\nMaxi    17.5 Nds à 14:30:00\r\n\r\n"
         "T° moy  14 °C\r\nT° maxi 12 °C\r\nT° mini -2 °C\r\n"
         "P  moy  1012 Hpa\r\nP  maxi 1018 Hpa\r\nP  mini 1011 Hpa\r\n"},
        // A day without temperature or pressure keeps the labels and units.
        {[](MonthRow& r) {
             r.tempmoyen = r.tempmaxi = r.tempmini = std::nullopt;
             r.pmoyen = r.pmaxi = r.pmini = std::nullopt;
             r.heuredepointe = std::nullopt;
             r.Orientation = "0";
         },
         "Secteur North °\r\nMoyen   10 Nds\r\nMaxi    25 Nds à \r\n\r\n"
         "T° moy   °C\r\nT° maxi  °C\r\nT° mini  °C\r\n"
         "P  moy   Hpa\r\nP  maxi  Hpa\r\nP  mini  Hpa\r\n"},
        {[](MonthRow& r) { r.Orientation = ""; }, "Secteur North °\r\n"},
        {[](MonthRow& r) { r.Orientation = std::nullopt; }, "Secteur  °\r\n"},
        {[](MonthRow& r) { r.Orientation = "///"; }, "Secteur  °\r\n"},
        {[](MonthRow& r) { r.Orientation = "380"; }, "Secteur  °\r\n"},
        {[](MonthRow& r) { r.brizemoyen = 13.5; }, "Secteur South West °\r\nMoyen   14 Nds\r\n"},
    };
    for (const auto& c : cases) {
        auto row = dayRow(1);
        c.change(row);
        const std::string text = DaySummary(row);
        // The expected text is compared as a prefix, so a case may stop after the line it is
        // about. The ten line ends counted below include the blank fourth line.
        EXPECT_EQ(text.substr(0, std::string(c.text).size()), c.text);
        std::size_t lines = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2)) {
            ++lines;
        }
        EXPECT_EQ(lines, 10u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }
}

} // namespace
