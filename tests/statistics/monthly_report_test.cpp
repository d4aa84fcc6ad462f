/*
 * Prints months of rows on a recording surface and checks the page's geometry, texts, bars,
 * curves, arrows and title, and the failures that stop it. reportPage, reportTitle and
 * peakHourText are tested alone; printMonthReport then runs on one fixed page whose chart position
 * the constants repeat. print clears the record first, and where and afterGrid pick out the marks
 * to check. A Null mean pressure leaves a gap in the curve, but a Null wind maximum, peak hour,
 * curve bound or direction that has to be drawn is expected to stop the page.
 */
#include "statistics/monthly_report.h"

#include "core/wind.h"
#include "platform/failure.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using test_support::RecordingSurface;
using Kind = RecordingSurface::Kind;
using Operation = RecordingSurface::Operation;

constexpr Rgb GridGrey{224, 224, 224};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb Pink{255, 192, 255};
constexpr Rgb Olive{128, 128, 0};
constexpr Rgb Purple{192, 0, 192};
constexpr Rgb WindowBackground{250, 250, 250};

// "99 Nds " on the recording surface is 630 x 195, so this page gives a chart at
// x 680, 200 twips per day column, bottom 5245 and 5000 twips high (100 per knot).
constexpr PageSize Page{8000, 10100, 6930};
// These follow from Page and the surface's text size and must change with them: 630 + 50 gives
// 680, half of 10100 plus 195 gives 5245, and the chart rises 5000 from there to 245.
constexpr double Left = 680;
constexpr double Bottom = 5245;
constexpr double Top = 245;

// The chart is 6200 wide, which gives 31 days 200 each. Day 3 is centred on 680 + 400 + 100 =
// 1180.
double centre(int day) {
    return Left + 200.0 * (day - 1) + 100;
}

// Expected positions below rest on these values: direction "0" makes the arrow upright, and a mean
// of 0 °C falls on the 25-knot line.
MonthRow dayRow(int day) {
    MonthRow row;
    row.day = day;
    row.Orientation = "0";
    row.brizemoyen = 10;
    row.brizemaxi = 25;
    row.heuredepointe = "14:30:00";
    row.tempmoyen = 0;
    row.tempmaxi = 4;
    row.tempmini = -3;
    row.pmoyen = 1015;
    row.pmaxi = 1018;
    row.pmini = 1011;
    return row;
}

class MonthReportTest : public ::testing::Test {
protected:
    void SetUp() override { fillWindPalette(); }

    void print(const std::vector<MonthRow>& rows, CurveToggles toggles = {}) {
        printer.forget();
        printMonthReport(printer, Page, rows, toggles, "Relevé Météo March 2004 :    Lyon",
                         WindowBackground);
    }

    std::vector<Operation> where(const std::function<bool(const Operation&)>& keep) const {
        std::vector<Operation> kept;
        for (const auto& operation : printer.operations()) {
            if (keep(operation)) {
                kept.push_back(operation);
            }
        }
        return kept;
    }

    // What follows the grid, the scale and the day numbers.
    std::vector<Operation> afterGrid() const {
        // The black line on the chart's right edge closes this part. The search goes on to the
        // last match because the left edge has a black line too. It relies on no later mark being
        // a black vertical line; if none is found, the whole record is returned.
        const auto& all = printer.operations();
        std::size_t at = 0;
        for (std::size_t k = 0; k < all.size(); ++k) {
            if (all[k].kind == Kind::Line && all[k].x1 == all[k].x2 && all[k].colour == Black) {
                at = k + 1;
            }
        }
        return {all.begin() + static_cast<std::ptrdiff_t>(at), all.end()};
    }

    RecordingSurface printer;
};

TEST(ReportPageTest, TheChartFillsTheUpperHalfOfThePage) {
    // The expected values fit these sums: left is the text width plus 50, bottom is half the page
    // height plus the text height, chart height is half the page height less 50, and chart width
    // is the third page value less the left and another 50. For the last case that is 1250, 8419 +
    // 300 = 8719, 8369 and 11338 - 1300 = 10038.
    const struct {
        double TW, TH;
        PageSize size;
        ReportPage expected;
    } cases[] = {
        {630, 195, Page, {680, 5245, 5000, 6200}},
        // Each value rounds half to even as it is computed.
        {630.5, 195.5, Page, {680, 5246, 5000, 6200}},
        {1200, 300, {11906, 16838, 11338}, {1250, 8719, 8369, 10038}},
    };
    for (const auto& c : cases) {
        const ReportPage page = reportPage(c.TW, c.TH, c.size);
        EXPECT_EQ(page.ChartLeft, c.expected.ChartLeft) << c.TW;
        EXPECT_EQ(page.ChartBottom, c.expected.ChartBottom) << c.TH;
        EXPECT_EQ(page.ChartHeight, c.expected.ChartHeight) << c.TH;
        EXPECT_EQ(page.ChartWidth, c.expected.ChartWidth) << c.TW;
    }
    try {
        // Half of 70000 plus 195 is 35195, more than the 32767 a signed 16-bit number can hold.
        reportPage(630, 195, {8000, 70000, 6930});
        FAIL() << "a page past 16 bits";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), failure_number::Overflow);
    }
}

TEST(ReportTextTest, TitleAndPeakHour) {
    // The parts are joined as they come: the spelling of the month is kept, and so are the star or
    // spaces that lead the airport's name.
    EXPECT_EQ(reportTitle("Septemberr", "2004", " * Lyon - Saint-Exupéry"),
              "Relevé Météo Septemberr 2004 :  * Lyon - Saint-Exupéry");
    EXPECT_EQ(reportTitle("March", "2005", "   Nice - Côte d'Azur"),
              "Relevé Météo March 2005 :    Nice - Côte d'Azur");
    const struct {
        const char* time;
        const char* text;
    } hours[] = {
        {"14:30:00", "14:30"}, {"09:05:59", "09:05"}, {"9:05", "09:05"}, {"00:00", "00:00"}};
    // Seconds are dropped, not rounded, so 09:05:59 stays 09:05, and an hour of one digit gets a
    // leading zero.
    for (const auto& h : hours) {
        EXPECT_EQ(peakHourText(h.time), h.text) << h.time;
    }
    // Hours end at 23 and minutes at 59, minutes need two digits, and text after the seconds is
    // refused.
    for (const char* bad : {"", "abc", "24:00:00", "12:60", "12:3", "12:30:00x"}) {
        EXPECT_THROW(peakHourText(bad), Failure) << bad;
    }
}

TEST_F(MonthReportTest, AMonthWithoutRowsPrintsTheGridTheScaleTheDaysAndTheTitle) {
    print({});
    const auto labels = where([](const Operation& o) {
        return o.kind == Kind::Print && o.text.find(" nds") != std::string::npos;
    });
    // Labels go down in steps of 2.5 knots rounded half to even, which makes the steps look
    // uneven: 47.5 gives 48 but 42.5 gives 42.
    const char* const numbers[] = {"50", "48", "45", "42", "40", "38", "35", "32", "30", "28", "25",
                                   "22", "20", "18", "15", "12", "10", "8",  "5",  "2",  "0"};
    ASSERT_EQ(labels.size(), 21U);
    for (std::size_t i = 0; i < 21; ++i) {
        EXPECT_EQ(labels[i].text, std::string(numbers[i]) + " nds");
        EXPECT_DOUBLE_EQ(labels[i].x1, 50);
        // Grid lines are 5000 / 20 = 250 apart, and half the text height of 195 is taken off to
        // centre the label on its line.
        EXPECT_DOUBLE_EQ(labels[i].y1, Top + 250.0 * static_cast<double>(i) - 97.5);
    }

    // Black over grey on 50, 37.5, 25, 12.5 and 0 knots; the 25-knot line also
    // carries the thick pink line, drawn before the black one.
    const auto horizontal = where([](const Operation& o) {
        return o.kind == Kind::Line && o.y1 == o.y2 && o.colour != Olive;
    });
    ASSERT_EQ(horizontal.size(), 21U + 5 + 1);
    // k follows the drawing order, as one height can carry up to three lines. At i = 10 these are
    // grey, pink and black, so the thin black line stays visible on the thick pink one.
    std::size_t k = 0;
    for (int i = 0; i <= 20; ++i) {
        const double y = Top + 250.0 * i;
        EXPECT_EQ(horizontal[k].colour, GridGrey) << i;
        EXPECT_DOUBLE_EQ(horizontal[k].y1, y);
        EXPECT_DOUBLE_EQ(horizontal[k].x1, Left);
        EXPECT_DOUBLE_EQ(horizontal[k].x2, Left + 6200);
        ++k;
        if (i == 10) {
            EXPECT_EQ(horizontal[k].colour, Pink);
            EXPECT_EQ(horizontal[k].drawWidth, 5);
            ++k;
        }
        if (i % 5 == 0) {
            EXPECT_EQ(horizontal[k].colour, Black) << i;
            EXPECT_EQ(horizontal[k].drawWidth, 1);
            EXPECT_DOUBLE_EQ(horizontal[k].y1, y);
            ++k;
        }
    }
    const auto olive = where([](const Operation& o) { return o.colour == Olive; });
    // Without rows the reference line is the sole olive mark, (1015 - 960) / 80 * 5000 = 3437.5
    // above the foot of the chart.
    ASSERT_EQ(olive.size(), 1U);
    EXPECT_DOUBLE_EQ(olive[0].y1, Bottom - 3437.5); // 1015 hPa
    EXPECT_EQ(olive[0].drawWidth, 5);

    const auto vertical =
        where([](const Operation& o) { return o.kind == Kind::Line && o.x1 == o.x2; });
    // 31 columns need 32 grey lines, and the two outer edges get a black one as well. The left
    // edge's black line comes straight after its grey one, at index 1.
    ASSERT_EQ(vertical.size(), 32U + 2);
    EXPECT_EQ(vertical[1].colour, Black);
    EXPECT_EQ(vertical.back().colour, Black);
    EXPECT_DOUBLE_EQ(vertical.back().x1, Left + 6200);
    EXPECT_DOUBLE_EQ(vertical.back().y2, Top);

    const auto days = where([](const Operation& o) {
        return o.kind == Kind::Print && o.text.size() == 2 && o.y1 == Bottom;
    });
    ASSERT_EQ(days.size(), 31U);
    EXPECT_EQ(days.front().text, "01");
    EXPECT_EQ(days.back().text, "31");
    // Two characters of 90 each are 180 wide, so starting 90 to the left centres the number under
    // its column.
    EXPECT_DOUBLE_EQ(days.front().x1, centre(1) - 90);
    EXPECT_DOUBLE_EQ(days.back().x1, centre(31) - 90);

    // 200 twips below the line that follows the day numbers, centred on the page.
    const Operation& title = printer.operations().back();
    EXPECT_EQ(title.text, "Relevé Météo March 2004 :    Lyon");
    EXPECT_DOUBLE_EQ(title.y1, Bottom + 195 + 200);
    // The width is reckoned as 90 for each byte of the string, the same measure that makes the
    // seven characters of "99 Nds " 630 wide.
    EXPECT_DOUBLE_EQ(title.x1, 4000 - 90.0 * static_cast<double>(title.text.size()) / 2);
    EXPECT_DOUBLE_EQ(title.fontSize, printer.operations().front().fontSize);
}

TEST_F(MonthReportTest, WindBarsWithThePeakHourAboveThem) {
    print({dayRow(3)}, CurveToggles{false, false, true});
    const auto ops = afterGrid();
    ASSERT_GE(ops.size(), 3U);
    const Operation& maxi = ops[0];
    EXPECT_EQ(maxi.kind, Kind::Box);
    // Day 3's column runs from 1080 to 1280. The mean bar fills it, and the maximum bar is inset
    // by 30 on both sides.
    EXPECT_DOUBLE_EQ(maxi.x1, 1110);
    EXPECT_DOUBLE_EQ(maxi.x2, 1250);
    EXPECT_DOUBLE_EQ(maxi.y1, Bottom);
    EXPECT_DOUBLE_EQ(maxi.y2, Bottom - 2500); // on the 25-knot line
    EXPECT_EQ(maxi.fillColor, windColour(5));
    EXPECT_EQ(maxi.colour, WindowBackground);

    const Operation& peak = ops[1];
    EXPECT_EQ(peak.text, "14:30");
    EXPECT_DOUBLE_EQ(peak.fontSize, 6);
    // Five characters are 450 wide, hence 225 left of the centre. The text stands its own height
    // of 195 and a gap of 3 above the bar. The surface measures text alike at size 6 and at size
    // 8.
    EXPECT_DOUBLE_EQ(peak.x1, centre(3) - 225);
    EXPECT_DOUBLE_EQ(peak.y1, Bottom - 2500 - 195 - 3);

    const Operation& moyen = ops[2];
    EXPECT_EQ(moyen.kind, Kind::Box);
    EXPECT_DOUBLE_EQ(moyen.x1, 1080);
    EXPECT_DOUBLE_EQ(moyen.x2, 1280);
    EXPECT_DOUBLE_EQ(moyen.y2, Bottom - 1000); // a fifth of the height
    EXPECT_EQ(moyen.fillColor, windColour(2));
    EXPECT_EQ(moyen.colour, Black);

    // The small size used for the peak hour must not carry over to the title.
    EXPECT_DOUBLE_EQ(printer.operations().back().fontSize, 8);
}

TEST_F(MonthReportTest, AStormTakesTheColourOfClassTen) {
    MonthRow storm = dayRow(3);
    storm.brizemaxi = 80;
    storm.brizemoyen = 60;
    print({storm}, CurveToggles{false, false, true});
    const auto ops = afterGrid();
    ASSERT_GE(ops.size(), 3U);
    // The colour is held at class 10 but the height is not: 80 knots reach 5245 - 8000 = -2755,
    // beyond the upper edge of the page.
    EXPECT_EQ(ops[0].fillColor, windColour(10));
    EXPECT_DOUBLE_EQ(ops[0].y2, Bottom - 8000) << "the bar is not cut at the top";
    EXPECT_EQ(ops[2].fillColor, windColour(10));
    EXPECT_EQ(printer.operations().back().text, "Relevé Météo March 2004 :    Lyon");
}

TEST_F(MonthReportTest, CurvesJoinTheDaysAcrossAGap) {
    MonthRow second = dayRow(2);
    second.pmoyen.reset();
    MonthRow third = dayRow(4);
    third.pmoyen = 1019;
    print({dayRow(1), second, third}, CurveToggles{true, true, false});

    // Lines are left out because the 1015 hPa line is olive too. The curve's segments are told
    // from it below by their width of 2 against 5.
    const auto olive =
        where([](const Operation& o) { return o.colour == Olive && o.kind != Kind::Line; });
    // Day 1: a lone circle on the olive line; day 4: the circle again, then its own.
    ASSERT_EQ(olive.size(), 3U);
    EXPECT_DOUBLE_EQ(olive[0].x1, centre(1));
    EXPECT_DOUBLE_EQ(olive[0].y1, 1808); // 1807.5, half to even
    EXPECT_DOUBLE_EQ(olive[0].radiusX, 48);
    EXPECT_EQ(olive[0].fillColor, (Rgb{255, 255, 192}));
    EXPECT_DOUBLE_EQ(olive[1].x1, centre(1));
    EXPECT_DOUBLE_EQ(olive[2].x1, centre(4));
    const auto segments = where([](const Operation& o) {
        return o.kind == Kind::Line && o.colour == Olive && o.drawWidth == 2;
    });
    ASSERT_EQ(segments.size(), 1U);
    EXPECT_DOUBLE_EQ(segments[0].x1, centre(1));
    // The segment leaves from day 1's rounded height but arrives at the exact one for 1019 hPa,
    // 5245 - 3687.5 = 1557.5.
    EXPECT_DOUBLE_EQ(segments[0].y1, 1808);
    EXPECT_DOUBLE_EQ(segments[0].x2, centre(4));
    EXPECT_DOUBLE_EQ(segments[0].y2, Bottom - 59.0 / 80 * 5000);

    // 0 °C on the 25-knot line; temperature has no gap.
    const auto purple = where([](const Operation& o) { return o.colour == Purple; });
    ASSERT_FALSE(purple.empty());
    EXPECT_EQ(purple[0].kind, Kind::Circle);
    EXPECT_DOUBLE_EQ(purple[0].y1, Bottom - 2500);
    EXPECT_EQ(std::count_if(purple.begin(), purple.end(),
                            [](const Operation& o) { return o.kind == Kind::Line; }),
              2);
}

TEST_F(MonthReportTest, WithEveryBoxUntickedEachRowGetsItsArrowOnly) {
    print({dayRow(1), dayRow(5)}, CurveToggles{false, false, false});
    const auto ops = afterGrid();
    // Each of the two rows gives a line and a dot, and the title comes last.
    ASSERT_EQ(ops.size(), 2U + 2 + 1);
    for (int k : {0, 2}) {
        EXPECT_EQ(ops[static_cast<std::size_t>(k)].kind, Kind::Line);
        // Size 200: 180 long, the dot on the north end 300 under the chart.
        EXPECT_NEAR(ops[static_cast<std::size_t>(k)].y1 - ops[static_cast<std::size_t>(k)].y2, 180,
                    0.01);
        EXPECT_EQ(ops[static_cast<std::size_t>(k) + 1].kind, Kind::Circle);
    }
    EXPECT_NEAR(ops[3].x1, centre(5), 0.01);
    // The arrow is centred 300 below the chart, and its north end is half of the 180 length
    // higher, so the dot lies 210 below.
    EXPECT_NEAR(ops[3].y1, Bottom + 300 - 90, 0.01);
    // The title stands 200 under the last arrow's dot.
    EXPECT_NEAR(ops[4].y1, Bottom + 300 - 90 + 200, 0.01);
}

TEST_F(MonthReportTest, AValueThatCannotServeStopsThePage) {
    // A value is needed just when something is drawn from it: with its box unticked, a Null
    // maximum or pmini lets the page print. The direction has no box, so a Null there fails even
    // with all three unticked. 53.5 knots still rounds to class 10, while 54 would be 11 and is
    // held.
    const struct {
        const char* what;
        std::function<void(MonthRow&)> change;
        CurveToggles toggles;
        int number; // 0: the page prints
    } cases[] = {
        // A storm past class 10 prints (in the colour of class 10).
        {"54 knots", [](MonthRow& r) { r.brizemaxi = 54; }, {}, 0},
        {"54 knots, no bars", [](MonthRow& r) { r.brizemaxi = 54; }, {true, true, false}, 0},
        {"53.5 knots", [](MonthRow& r) { r.brizemaxi = 53.5; }, {}, 0},
        {"mean 60", [](MonthRow& r) { r.brizemoyen = 60; }, {}, 0},
        {"Null maximum",
         [](MonthRow& r) { r.brizemaxi.reset(); },
         {},
         failure_number::InvalidUseOfNull},
        {"Null maximum, no bars", [](MonthRow& r) { r.brizemaxi.reset(); }, {true, true, false}, 0},
        {"Null peak hour",
         [](MonthRow& r) { r.heuredepointe.reset(); },
         {},
         failure_number::InvalidUseOfNull},
        {"Null direction",
         [](MonthRow& r) { r.Orientation.reset(); },
         {false, false, false},
         failure_number::InvalidUseOfNull},
        {"direction ///",
         [](MonthRow& r) { r.Orientation = "///"; },
         {},
         failure_number::TypeMismatch},
        {"Null pmini", [](MonthRow& r) { r.pmini.reset(); }, {}, failure_number::InvalidUseOfNull},
        {"Null pmini, no pressure", [](MonthRow& r) { r.pmini.reset(); }, {false, true, true}, 0},
        {"Null tempmaxi",
         [](MonthRow& r) { r.tempmaxi.reset(); },
         {},
         failure_number::InvalidUseOfNull},
        {"pressure 0", [](MonthRow& r) { r.pmini = 0; }, {}, failure_number::Overflow},
    };
    // Pressure 0 overflows because it lies 960 * 62.5 = 60000 below the foot of the chart, at
    // 65245, outside the signed 16-bit range.
    for (const auto& c : cases) {
        // The altered row comes after a good one, so the failure strikes a page already under way,
        // and the record has a last mark to compare with the title.
        MonthRow bad = dayRow(2);
        c.change(bad);
        printer.forget();
        int number = 0;
        try {
            printMonthReport(printer, Page, {dayRow(1), bad}, c.toggles, "Title");
        } catch (const Failure& failure) {
            number = failure.number();
        }
        EXPECT_EQ(number, c.number) << c.what;
        // A stopped page never gets its title.
        EXPECT_EQ(printer.operations().back().text == "Title", c.number == 0) << c.what;
    }
}

} // namespace
