/*
 * Checks the wording of the hover panel and the arithmetic that turns a horizontal position into a
 * slot. The text cases start from one gusty report, change a few fields on a copy and compare the
 * whole text, line ends included. A second test feeds decoded METAR strings through the same
 * functions, so decoder and panel must agree on how a missing wind direction is stored. The slot
 * test is a plain table of positions and label widths.
 */
#include "station/hover.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// 13 knots from 220 with a gust of 25, as most cases start from.
MetafRecord gustyReport() {
    MetafRecord report;
    report.TimeText = "10:30";
    report.DirectionText = "220";
    report.Speed = 13;
    report.Gust = 25;
    report.Visibility = "10 km";
    // The outer spaces must vanish from the panel while the double space inside stays, so the
    // padding here is part of the test.
    report.Clouds = " A few clouds at  4000 feets. ";
    report.Weather = " Rain Light ";
    report.Pressure = 1016;
    report.Temperature = -3;
    return report;
}

TEST(HoverText, BuildsThePanelLinesFromTheReport) {
    struct Case {
        const char* name;
        MetafRecord report;
        std::string text;
    };
    // Each call edits its own fresh copy, so no case sees the changes of another.
    const auto changed = [](auto change) {
        MetafRecord report = gustyReport();
        change(report);
        return report;
    };
    // The lines below the wind. Cases that blank the clouds or the weather can't use it and spell
    // out their own ending.
    const std::string rest = "visibility 10 km\r\nA few clouds at  4000 feets.\r\nRain Light\r\n"
                             "Pressure 1016 hpa\r\nTemperature -3°C\r\n";
    const std::vector<Case> cases = {
        {"gust", gustyReport(), "Wind from SW 13 Knots gusting to  25 Knts\r\n" + rest},
        {"no gust", changed([](MetafRecord& r) { r.Gust = 0; }),
         "Wind from SW 13 Knots\r\n" + rest},
        {"negative gust", changed([](MetafRecord& r) { r.Gust = -1; }),
         "Wind from SW 13 Knots\r\n" + rest},
        {"variable wind, empty direction and sectors", changed([](MetafRecord& r) {
             // An empty direction reads as N, and so do the sectors left at their defaults.
             r.DirectionText = "";
             r.Speed = -5;
             r.Gust = 0;
             r.Variable = true;
         }),
         "Wind from N -5 Knots\r\nShifting from N\r\n to N\r\n" + rest},
        {"variable wind with a sector", changed([](MetafRecord& r) {
             r.Variable = true;
             // On a sixteen-point compass 180 is S, and 250 lies nearest to WSW at 247.5.
             r.Sector1 = 180;
             r.Sector2 = 250;
         }),
         "Wind from SW 13 Knots gusting to  25 Knts\r\nShifting from S\r\n to WSW\r\n" + rest},
        {"sector without the variable flag", changed([](MetafRecord& r) {
             r.Sector1 = 180;
             r.Sector2 = 250;
         }),
         "Wind from SW 13 Knots gusting to  25 Knts\r\n" + rest},
        {"no clouds", changed([](MetafRecord& r) { r.Clouds = "   "; }),
         "Wind from SW 13 Knots gusting to  25 Knts\r\nvisibility 10 km\r\nRain Light\r\n"
         "Pressure 1016 hpa\r\nTemperature -3°C\r\n"},
        {"no weather", changed([](MetafRecord& r) { r.Weather = ""; }),
         "Wind from SW 13 Knots gusting to  25 Knts\r\nvisibility 10 km\r\n"
         "A few clouds at  4000 feets.\r\nPressure 1016 hpa\r\nTemperature -3°C\r\n"},
        {"neither clouds nor weather: one empty line stays", changed([](MetafRecord& r) {
             // With one of the two blank its line disappears altogether; with both blank a single
             // empty line remains.
             r.Clouds = "";
             r.Weather = " ";
         }),
         "Wind from SW 13 Knots gusting to  25 Knts\r\nvisibility 10 km\r\n\r\n"
         "Pressure 1016 hpa\r\nTemperature -3°C\r\n"},
        {"empty record", MetafRecord{},
         "Wind from N 0 Knots\r\nvisibility \r\n\r\nPressure 0 hpa\r\nTemperature 0°C\r\n"},
        {"direction without digits", changed([](MetafRecord& r) { r.DirectionText = "///"; }),
         "Wind from  13 Knots gusting to  25 Knts\r\n" + rest},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hoverText(c.report), c.text) << c.name;
    }
}

TEST(HoverText, DecodesAStoredReportAgain) {
    const MetafRecord variable =
        DecodeMetaf("LFLL 021030Z VRB05KT 9999 SKC 12/05 Q1013", {2003, 12, 2});
    EXPECT_EQ(hoverTitle(variable), "Weather at:10:30");
    // Searching backwards from position 0 can match only at the start, so this compares the
    // opening lines and leaves the rest open.
    EXPECT_EQ(hoverText(variable).rfind("Wind from N -5 Knots\r\nShifting from N\r\n to N\r\n", 0),
              0u)
        << hoverText(variable);
    EXPECT_EQ(variable.DirectionText, "") << "only the copy is named north";

    const MetafRecord noDirection =
        DecodeMetaf("LFLL 021030Z /////KT 9999 -RA BKN010 12/05 Q1013", {2003, 12, 2});
    // Slashes leave the direction blank instead of N, hence the two spaces before the 0.
    EXPECT_EQ(hoverText(noDirection).rfind("Wind from  0 Knots\r\nvisibility ", 0), 0u)
        << hoverText(noDirection);
}

TEST(HoverSlot, CountsSlotPitchesFromTheAxisRoundingDown) {
    constexpr auto Lowest = std::numeric_limits<std::int16_t>::min();
    constexpr auto Highest = std::numeric_limits<std::int16_t>::max();
    // The pitch is the label width less 15. With 195 it is 180, so 2341 to 2520 is slot 0 and 2521
    // is slot 1. Position 0 gives -2341 / 180, about -13.01, which rounds down to -14. Far
    // positions stop at the 16-bit limits instead of wrapping.
    const struct {
        double x;
        double labelWidth;
        std::int16_t slot;
    } cases[] = {
        {2341, 195, 0},      {2340, 195, -1},  {2520, 195, 0}, {2521, 195, 1},
        {10980, 195, 47},    {10981, 195, 48}, {0, 195, -14},  {1e9, 195, Highest},
        {-1e9, 195, Lowest}, {2400, 375, 0},   {2701, 375, 1}, {2400, 15, Highest},
        {2341, 15, -1}, // no pitch: nowhere in the slots
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hoverSlotAt(c.x, 2341, c.labelWidth), c.slot) << c.x << " " << c.labelWidth;
    }
}

} // namespace
