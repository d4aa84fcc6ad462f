/*
 * Drives DecodeMetaf with single report lines and compares whole records, so a field set by
 * mistake fails a case just as a missing one does. Written-out cases sit in tables run by
 * expectDecodes; real reports come from a data file through realLines and stationFileReport. The
 * tables pass a fixed date, because a report names only its day, and the month and year are worked
 * out from that date. The overloads that report whether a temperature was read are checked against
 * the plain one.
 */
#include "core/metaf.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

// Expected records name only the fields a report sets; the rest keep their
// defaults, which is the point.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

void PrintTo(const MetafRecord& r, std::ostream* out) {
    *out << "{Station \"" << r.Station << "\", DateText \"" << r.DateText << "\", TimeText \""
         << r.TimeText << "\", DirectionText \"" << r.DirectionText << "\", Speed " << r.Speed
         << ", Variable " << r.Variable << ", Sector1 " << r.Sector1 << ", Sector2 " << r.Sector2
         << ", Gust " << r.Gust << ", Visibility \"" << r.Visibility << "\", Weather \""
         << r.Weather << "\", Clouds \"" << r.Clouds << "\", Temperature " << r.Temperature
         << ", Pressure " << r.Pressure << "}";
}

namespace {

// The low day makes the month rule easy to see: day 02 becomes 02/12/2003, while day 17 is ahead
// of the 2nd and becomes 17/11/2003.
constexpr UtcDate Today{2003, 12, 2};

// One report together with the date it is read on. The name serves only to identify a failing case
// in the test output.
struct Case {
    const char* name;
    std::string line;
    UtcDate today;
    MetafRecord expected;
};

// EXPECT_EQ lets the remaining cases run after a wrong one, so a single run shows every failing
// report of the table.
void expectDecodes(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeMetaf(c.line, c.today), c.expected) << c.name << ": " << c.line;
    }
}

// The test file keeps the METAR or SPECI word in front; the station files the
// program fetches begin with the station code.
std::string stationFileReport(std::string line) {
    // Both words are tried in turn, and a line with neither comes back unchanged. The blank is
    // part of the word, so the station code ends up at position 0, where the search by station
    // expects it.
    for (const std::string_view word : {"METAR ", "SPECI "}) {
        if (line.starts_with(word)) {
            line.erase(0, word.size());
        }
    }
    return line;
}

// A missing data file raises no error here; it gives an empty list. Callers therefore check the
// number of lines before they use them, or a loop over nothing would pass.
std::vector<std::string> realLines() {
    std::ifstream file(test_support::dataFile("metar-real.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The decoder's wording is compared letter by letter, so the spelling here has to follow its
// output. Note that 9999 gives this phrase, while the "greater then 10 Km" text belongs to CAVOK.
const std::string Meter9999 = "Visibility Less then 9999 Meter";

// In the wind cases, VRB03KT gives Variable, a Speed of -3 and no direction, whereas VRB03G12KT
// after 22013KT sets only Variable and leaves 220 and 13 alone. 22005MPS turns 5 metres per second
// into 10 knots, but 22005G10MPS keeps 5 and 10 as they stand. In "22013KT FG" the G makes the
// second group count as wind, so FG replaces the direction text and no fog is recorded.
TEST(DecodeMetaf, EdgeCases) {
    // The = mark stops decoding after its own group: 22013KT= leaves visibility, temperature and
    // pressure at their defaults. Unreadable groups differ in what they cost. 02XX00Z loses only
    // the time, while a second blank after the station makes an empty date group, which gives
    // "/12/2003" and nothing further. BKN/// and OVC330 add no phrase, yet BKN020CB after them is
    // still read as 2000 feet. The 31st read on 1 January goes back over the year end, to
    // 31/12/2003.
    expectDecodes({
        {"the empty line decodes the sample",
         "",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 13,
          .Visibility = Meter9999,
          .Clouds = " A few clouds at  1600 feets. Scattered clouds at 23000 feets.",
          .Temperature = 22,
          .Pressure = 1016}},
        {"gust, variation and CAVOK",
         "LFTH 021000Z 22013G25KT 180V240 CAVOK 15/08 Q1020",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 13,
          .Sector1 = 180,
          .Sector2 = 240,
          .Gust = 25,
          .Visibility = "Visibility greater then 10 Km",
          .Temperature = 15,
          .Pressure = 1020}},
        {"variable wind",
         "LFTH 021000Z VRB03KT 9999",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .Speed = -3,
          .Variable = true,
          .Visibility = Meter9999}},
        {"variable wind with gust keeps the earlier wind",
         "LFTH 021000Z 22013KT VRB03G12KT",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 13,
          .Variable = true}},
        {"metres per second",
         "LFTH 021000Z 22005MPS",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 10}},
        {"a gust group reads as knots",
         "LFTH 021000Z 22005G10MPS",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 5,
          .Gust = 10}},
        {"a G right after the wind is another wind",
         "LFTH 021000Z 22013KT FG",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "FG",
          .Speed = 13}},
        {"weather phrases with intensity",
         "LFTH 021000Z 22013KT 9999 -RA BR",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 13,
          .Visibility = Meter9999,
          .Weather = " Rain Light Mist Moderate"}},
        {"unreadable and too high layers append nothing",
         "LFTH 021000Z 22013KT 9999 BKN/// OVC330 BKN020CB 22/06",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 13,
          .Visibility = Meter9999,
          .Clouds = " Broken clouds at  2000 feets.",
          .Temperature = 22}},
        {"the end mark on the pressure",
         "LFTH 021000Z 22013KT 9999 22/06 Q1016=",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 13,
          .Visibility = Meter9999,
          .Temperature = 22,
          .Pressure = 1016}},
        {"the end mark on an altimeter group",
         "KJFK 021000Z 22013KT 9999 22/06 A2992=",
         Today,
         {.Station = "KJFK",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 13,
          .Visibility = Meter9999,
          .Temperature = 22,
          .Pressure = 1013}},
        {"the end mark ends decoding",
         "LFTH 021000Z 22013KT= 9999 22/06 Q1016",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 13}},
        {"the 31st decoded on the 1st",
         "LFTH 312350Z 22013KT",
         {2004, 1, 1},
         {.Station = "LFTH",
          .DateText = "31/12/2003",
          .TimeText = "23:50",
          .DirectionText = "220",
          .Speed = 13}},
        {"two blanks after the station",
         "LFTH  021000Z 22013KT",
         Today,
         {.Station = "LFTH", .DateText = "/12/2003"}},
        {"an unreadable hour",
         "LFTH 02XX00Z 22013KT",
         Today,
         {.Station = "LFTH", .DateText = "02/12/2003", .DirectionText = "220", .Speed = 13}},
        // Nothing is recognised, so the groups fall through to the temperature and
        // pressure states, which read what digits they find.
        {"lower case",
         "lfth 021000z 22013kt 9999 few016 -ra 22/06 q1016",
         Today,
         {.Station = "lfth",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .Temperature = 22,
          .Pressure = 999}},
    });
}

// The number that opens a name groups the cases of one rule. Under 1, A3012 is 30.12 inches of
// mercury, which is 1020 hPa. Under 2, only a day strictly ahead of today moves back a month: 29
// read on 1 March 2004 gives 29/02/2004, but 01 read on 1 January stays in January. Under 3, a
// group may carry the = mark or a line break and still be read, so CAVOK= sets the visibility and
// 15/08 after it is not reached.
TEST(DecodeMetaf, OneCasePerMend) {
    // From 5 on, groups without a value of their own must not block those behind them. The runway
    // groups and 1100SE leave 0350 as the visibility and FG is still found; //// leaves it empty
    // and -RA is still weather. A whole number followed by a fraction is joined, 2 and 1/2SM
    // giving "2 1/2 Statut Miles", but in "2= 1/2SM" the mark ends the line at 2, which then reads
    // as metres. HZ, // and +DSSS add no phrase, and VCSH after them still gives the shower.
    expectDecodes({
        {"1: altimeter in hundredths of an inch",
         "KJFK 021651Z 18012KT 9999 SCT015 18/12 A3012",
         Today,
         {.Station = "KJFK",
          .DateText = "02/12/2003",
          .TimeText = "16:51",
          .DirectionText = "180",
          .Speed = 12,
          .Visibility = Meter9999,
          .Clouds = " Scattered clouds at 1500 feets.",
          .Temperature = 18,
          .Pressure = 1020}},
        {"2: a day ahead of today is last month's",
         "LFTH 292330Z 22013KT",
         {2004, 3, 1},
         {.Station = "LFTH",
          .DateText = "29/02/2004",
          .TimeText = "23:30",
          .DirectionText = "220",
          .Speed = 13}},
        {"2: today's day is this month's",
         "LFTH 010030Z 22013KT",
         {2004, 1, 1},
         {.Station = "LFTH",
          .DateText = "01/01/2004",
          .TimeText = "00:30",
          .DirectionText = "220",
          .Speed = 13}},
        {"3: CAVOK= is CAVOK and ends decoding",
         "LFTH 021000Z 22013KT CAVOK= 15/08 Q1020",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 13,
          .Visibility = "Visibility greater then 10 Km"}},
        {"3: the end mark before the line break",
         "LFTH 021000Z 22013KT 9999 22/06 Q1016=\r\n",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 13,
          .Visibility = Meter9999,
          .Temperature = 22,
          .Pressure = 1016}},
        {"3: the station file's line feed",
         "LFTH 021000Z 22013KT 9999 22/06 Q1016\n",
         Today,
         {.Station = "LFTH",
          .DateText = "02/12/2003",
          .TimeText = "10:00",
          .DirectionText = "220",
          .Speed = 13,
          .Visibility = Meter9999,
          .Temperature = 22,
          .Pressure = 1016}},
        {"5: several runway groups and a minimum visibility",
         "LFPG 170830Z 00000KT 0350 R27L/0375N R09R/0175N 1100SE R26R/0500D FG SCT000 M01/M01 "
         "Q1026",
         Today,
         {.Station = "LFPG",
          .DateText = "17/11/2003",
          .TimeText = "08:30",
          .DirectionText = "000",
          .Visibility = "Visibility Less then 0350 Meter",
          .Weather = " Fog Moderate",
          .Clouds = " Scattered clouds at 0 feets.",
          .Temperature = -1,
          .Pressure = 1026}},
        {"6: no directional variation",
         "ENLA 021120Z 14008KT 9999NDV FEW018/// 15/11 Q1013",
         Today,
         {.Station = "ENLA",
          .DateText = "02/12/2003",
          .TimeText = "11:20",
          .DirectionText = "140",
          .Speed = 8,
          .Visibility = Meter9999,
          .Clouds = " A few clouds at  1800 feets.",
          .Temperature = 15,
          .Pressure = 1013}},
        {"6: visibility not observed",
         "CWFD 022000Z 22006KT //// -RA 21/11 Q1013",
         Today,
         {.Station = "CWFD",
          .DateText = "02/12/2003",
          .TimeText = "20:00",
          .DirectionText = "220",
          .Speed = 6,
          .Weather = " Rain Light",
          .Temperature = 21,
          .Pressure = 1013}},
        {"7: whole miles and a fraction",
         "KLGA 011951Z 04004KT 2 1/2SM BKN008 23/21 A3012",
         Today,
         {.Station = "KLGA",
          .DateText = "01/12/2003",
          .TimeText = "19:51",
          .DirectionText = "040",
          .Speed = 4,
          .Visibility = "2 1/2 Statut Miles",
          .Clouds = " Broken clouds at  800 feets.",
          .Temperature = 23,
          .Pressure = 1020}},
        {"7: the fraction carries the end mark",
         "KLGA 011951Z 04004KT 1 3/16SM= 23/21",
         Today,
         {.Station = "KLGA",
          .DateText = "01/12/2003",
          .TimeText = "19:51",
          .DirectionText = "040",
          .Speed = 4,
          .Visibility = "1 3/16 Statut Miles"}},
        {"7: not when the whole miles carry the end mark",
         "KLGA 011951Z 04004KT 2= 1/2SM",
         Today,
         {.Station = "KLGA",
          .DateText = "01/12/2003",
          .TimeText = "19:51",
          .DirectionText = "040",
          .Speed = 4,
          .Visibility = "Visibility Less then 2 Meter"}},
        {"8: weather groups without a phrase",
         "KMIA 012053Z 17008KT 10SM HZ // +DSSS VCSH SCT030 "
         "29/24 A2990",
         Today,
         {.Station = "KMIA",
          .DateText = "01/12/2003",
          .TimeText = "20:53",
          .DirectionText = "170",
          .Speed = 8,
          .Visibility = "10 Statut Miles",
          .Weather = " Shower Moderate",
          .Clouds = " Scattered clouds at 3000 feets.",
          .Temperature = 29,
          .Pressure = 1013}},
        {"9: no cloud detected, vertical visibility, layers not observed",
         "BGTL 020926Z 00000KT 1400 BR NCD VV001 ///074/// ////// //////TCU 01/01 Q1013",
         Today,
         {.Station = "BGTL",
          .DateText = "02/12/2003",
          .TimeText = "09:26",
          .DirectionText = "000",
          .Visibility = "Visibility Less then 1400 Meter",
          .Weather = " Mist Moderate",
          .Clouds = " Clear Sky",
          .Temperature = 1,
          .Pressure = 1013}},
    });
}

// A word between the time and the wind must leave no trace: the expected record is the same for
// all five, and would be wrong from the wind onwards if the word took the wind's place.
TEST(DecodeMetaf, WordsAfterTheTimeAreSkipped) {
    for (const std::string word : {"AUTO", "COR", "RTD", "CCA", "CCG"}) {
        const MetafRecord expected{.Station = "EGLC",
                                   .DateText = "01/12/2003",
                                   .TimeText = "07:50",
                                   .DirectionText = "070",
                                   .Speed = 8,
                                   .Visibility = Meter9999,
                                   .Clouds = " Clear Sky",
                                   .Temperature = -4,
                                   .Pressure = 1018};
        // M04 is minus 4, and the dew point M07 has no field in the record. Day 01 is not ahead of
        // the 2nd, so the date stays in December.
        const std::string line = "EGLC 010750Z " + word + " 07008KT 9999 NCD M04/M07 Q1018";
        EXPECT_EQ(DecodeMetaf(line, Today), expected) << line;
    }
    // Only those words: anything else still falls through as before.
    const MetafRecord misread = DecodeMetaf("EGLC 010750Z CC 07008KT 9999 M04/M07 Q1018", Today);
    // CC is close to CCA and CCG but is not skipped, so the wind and the pressure behind it are
    // lost and keep their default of 0.
    EXPECT_EQ(misread.Speed, 0);
    EXPECT_EQ(misread.Pressure, 0);
}

// When the temperature group is absent, the next group stands in its place. Q1015 must then be
// taken as the pressure and not used up as a failed temperature.
TEST(DecodeMetaf, APressureWhereTheTemperatureStandsIsAPressure) {
    // Starts as true, so the false expected below can only come from the call.
    bool temperatureRead = true;
    const MetafRecord record =
        DecodeMetaf("LFPG 181750Z 22013KT 9999 FEW016 Q1015", {2026, 12, 19}, temperatureRead);
    // Temperature is not named here and so must be 0, the same value a real 00 group gives. The
    // flag alone tells the two apart.
    EXPECT_EQ(record, (MetafRecord{.Station = "LFPG",
                                   .DateText = "18/12/2026",
                                   .TimeText = "17:50",
                                   .DirectionText = "220",
                                   .Speed = 13,
                                   .Visibility = Meter9999,
                                   .Clouds = " A few clouds at  1600 feets.",
                                   .Pressure = 1015}));
    EXPECT_FALSE(temperatureRead);
}

TEST(DecodeMetaf, SaysWhetherItReadATemperature) {
    // Everything up to the clouds is valid, so each case below differs only from the place where a
    // temperature is due.
    const std::string head = "LFPG 181750Z 22013KT 9999 FEW016 ";
    // The near misses show how strict the pressure form is. Q10155 alone counts as an unreadable
    // temperature and leaves both values at 0; in "Q101 Q1015" the first group uses up the
    // temperature's place and the second is still read as 1015. The pair 22/06 gives 22, and
    // 00/M02 gives a true flag with the value 0.
    const struct {
        std::string line;
        bool temperatureRead;
        std::int16_t temperature;
        std::int16_t pressure;
    } cases[] = {
        {head + "22/06 Q1015", true, 22, 1015},
        {head + "00/M02 Q1015", true, 0, 1015},
        {head + "M05/M07 A2992", true, -5, 1013},
        {"", true, 22, 1016}, // the sample
        // No temperature group: the pressure keeps its own reading.
        {head + "Q1015=", false, 0, 1015},
        {head + "Q1015\r\n", false, 0, 1015},
        {head + "Q1015=\r\n", false, 0, 1015},
        {head + "A3012", false, 0, 1020},
        {"LFTH 021000Z 22013KT CAVOK Q1020", false, 0, 1020},
        {head + "Q1015 NOSIG", false, 0, 1015},
        // A group that does not read, or the line ends before the group.
        {head + "///// Q1015", false, 0, 1015},
        {"LFTH 021000Z 22013KT", false, 0, 0},
        // Only Q or A and four digits are a pressure: these stay temperatures.
        {head + "Q10155", false, 0, 0},
        {head + "Q101 Q1015", false, 0, 1015},
        {head + "q1015", false, 0, 0},
        {head + "A29920 Q1015", false, 0, 1015},
    };
    for (const auto& c : cases) {
        // Set to the opposite of what is expected, so a call that left the flag untouched would
        // fail in either direction.
        bool temperatureRead = !c.temperatureRead;
        const MetafRecord record = DecodeMetaf(c.line, Today, temperatureRead);
        EXPECT_EQ(temperatureRead, c.temperatureRead) << c.line;
        EXPECT_EQ(record.Temperature, c.temperature) << c.line;
        EXPECT_EQ(record.Pressure, c.pressure) << c.line;
        // Asking for the flag must not change the decoding: the overload without it has to return
        // an equal record for every line, including the empty one.
        EXPECT_EQ(record, DecodeMetaf(c.line, Today)) << "the same record: " << c.line;
    }
    // The overload without a date has to set the flag as well. Only the temperature is compared,
    // because the date in the record depends on the day of the run.
    bool temperatureRead = false;
    EXPECT_EQ(DecodeMetaf(head + "22/06 Q1015", temperatureRead).Temperature, 22);
    EXPECT_TRUE(temperatureRead) << "with the clock's date";
}

// The token index is 16 bits: the token at index 32768 is never examined.
TEST(DecodeMetaf, StopsAfterTheLastIndexableToken) {
    // These four groups take indexes 0 to 3, which is why the loop starts at 4.
    std::string line = "LFTH 021000Z 22013KT 9999";
    // Fills indexes 4 to 32766 with groups that are passed over without ending the search for
    // weather, as the // in the table case above shows.
    for (int index = 4; index <= 32766; ++index) {
        line += " //";
    }
    // RA lands on index 32767, the largest value of a signed 16-bit number, and SN on 32768.
    // Adding or removing a single group before them would move the limit away from this pair.
    line += " RA SN";
    // Rain shows that the last index is still read, and the missing snow that decoding stops there
    // and does not wrap round to a negative index.
    EXPECT_EQ(DecodeMetaf(line, Today).Weather, " Rain Moderate");
}

TEST(DecodeMetaf, ReadsTheClockWhenNoDateIsGiven) {
    // The real clock is read, so only ranges can be checked for the fields, not exact values.
    const UtcDate today = currentUtcDate();
    EXPECT_GE(today.year, 2024);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
    // Day 01 is never ahead of today, so both calls stay in the current month. Dropping the first
    // two characters leaves the month and year, such as "/12/2003", which is the part the clock
    // supplies.
    EXPECT_EQ(DecodeMetaf("LFTH 011000Z").DateText.substr(2),
              DecodeMetaf("LFTH 011000Z", currentUtcDate()).DateText.substr(2));
}

TEST(DecodeMetaf, EveryRealLineDecodes) {
    const auto lines = realLines();
    // Stops the test if the data file is missing or has changed in length; with an empty list the
    // loop below would check nothing.
    ASSERT_EQ(lines.size(), 520u);
    for (const auto& line : lines) {
        const std::string report = stationFileReport(line);
        // Each report is tried in four shapes: as it stands in the data file, without its leading
        // word, and with each of the two line ends a fetched file may have.
        for (const std::string& text : {line, report, report + "\n", report + "\r\n"}) {
            const MetafRecord record = DecodeMetaf(text, Today);
            // A broad check over all the lines, with no expected values to compare: decoding must
            // come to an end and find a station. The next test compares chosen reports in full.
            EXPECT_FALSE(record.Station.empty()) << text;
        }
    }
}

TEST(DecodeMetaf, RealReportsFieldByField) {
    const auto lines = realLines();
    ASSERT_EQ(lines.size(), 520u);
    // Finds a report by its opening, station and time group, so the table does not depend on the
    // order of lines in the file. The first match is used.
    const auto report = [&](std::string_view station) {
        for (const auto& line : lines) {
            const std::string text = stationFileReport(line);
            if (text.starts_with(station)) {
                return text;
            }
        }
        // ADD_FAILURE does not leave the function, so a string still has to be returned. The empty
        // one decodes as the built-in LFTH sample, which matches none of the expected stations, so
        // the case fails too.
        ADD_FAILURE() << station << " is not in the file";
        return std::string();
    };
    // The 28th is the latest day among the chosen reports, so all of them stay in May 2024. With
    // an earlier day here, some would move back to April.
    const UtcDate today{2024, 5, 28};
    // The fog report of LFPG also stands in the table of numbered cases: there day 17 was ahead of
    // 2 December and gave 17/11/2003, here it gives 17/05/2024. The CYHI case shows that phrases
    // are appended in report order and that a cloud type may repeat. The double blank before a
    // height belongs to the few and broken phrases, at 800 feet as at 15000; the scattered phrase
    // has a single one.
    expectDecodes({
        {"automatic station",
         report("EGLC 280750Z"),
         today,
         {.Station = "EGLC",
          .DateText = "28/05/2024",
          .TimeText = "07:50",
          .DirectionText = "070",
          .Speed = 8,
          .Visibility = Meter9999,
          .Clouds = " Clear Sky",
          .Temperature = -4,
          .Pressure = 1018}},
        {"European bulletin",
         report("MBPV 082000Z"),
         today,
         {.Station = "MBPV",
          .DateText = "08/05/2024",
          .TimeText = "20:00",
          .DirectionText = "130",
          .Speed = 5,
          .Visibility = Meter9999,
          .Clouds = " Scattered clouds at 1600 feets.",
          .Temperature = 30,
          .Pressure = 1011}},
        {"fog with eight runway groups",
         report("LFPG 170830Z"),
         today,
         {.Station = "LFPG",
          .DateText = "17/05/2024",
          .TimeText = "08:30",
          .DirectionText = "000",
          .Visibility = "Visibility Less then 0350 Meter",
          .Weather = " Fog Moderate",
          .Clouds = " Scattered clouds at 0 feets.",
          .Temperature = -1,
          .Pressure = 1026}},
        {"automatic fog report",
         report("ESNS 142250Z"),
         today,
         {.Station = "ESNS",
          .DateText = "14/05/2024",
          .TimeText = "22:50",
          .DirectionText = "250",
          .Speed = 3,
          .Visibility = "Visibility Less then 0700 Meter",
          .Weather = " Fog Moderate",
          .Clouds = " Clear Sky",
          .Temperature = 3,
          .Pressure = 1005}},
        {"US fraction of a mile",
         report("KLGA 111951Z"),
         today,
         {.Station = "KLGA",
          .DateText = "11/05/2024",
          .TimeText = "19:51",
          .DirectionText = "040",
          .Speed = 4,
          .Visibility = "2 1/2 Statut Miles",
          .Clouds = " Broken clouds at  800 feets. Sky covererd at 1500 feets.",
          .Temperature = 23,
          .Pressure = 1020}},
        {"corrected report",
         report("CYHI 171900Z"),
         today,
         {.Station = "CYHI",
          .DateText = "17/05/2024",
          .TimeText = "19:00",
          .DirectionText = "340",
          .Speed = 19,
          .Visibility = "10 Statut Miles",
          .Weather = " Snow Light Snow Moderate Shower Moderate Fog Moderate",
          .Clouds = " A few clouds at  1100 feets. Broken clouds at  3000 feets. Broken clouds "
                    "at  4000 feets. Broken clouds at  6000 feets. Broken clouds at  15000 feets.",
          .Temperature = -5,
          .Pressure = 1014}},
        {"automatic, gusts and variable sector",
         report("LSME 131620Z"),
         today,
         {.Station = "LSME",
          .DateText = "13/05/2024",
          .TimeText = "16:20",
          .DirectionText = "330",
          .Speed = 18,
          .Sector1 = 300,
          .Sector2 = 360,
          .Gust = 38,
          .Visibility = Meter9999,
          .Weather = " Rain Light",
          .Clouds = " A few clouds at  3200 feets. Broken clouds at  4400 feets.",
          .Temperature = 22,
          .Pressure = 1018}},
    });
}

} // namespace
