/*
 * Checks the day graph without a window: drawDay runs against a RecordingSurface, and the tests
 * read back the recorded operations and the returned DayDrawing. The fixture fills the wind
 * palette before each of its tests, and its draw method forgets earlier operations, so the marks
 * found belong to the latest draw. Rows come from rowAt and are changed for the case at hand. The
 * functions behind slots, tooltips, icons, the bulletin text and airport codes are also tested
 * directly with tables of cases.
 */
#include "station/day_graph.h"

#include "core/wind.h"
#include "tests/station/day_graph_rows.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using test_support::RecordingSurface;
using Kind = RecordingSurface::Kind;
using Operation = RecordingSurface::Operation;

constexpr Rgb Olive{128, 128, 0};
constexpr Rgb PaleYellow{255, 255, 192};
constexpr Rgb Purple{192, 0, 192};
constexpr Rgb PalePink{255, 192, 255};
constexpr Rgb ArrowRed{150, 0, 0};

// The y of the axis base in twips. It grows downwards, so a taller bar has a smaller top. A
// pressure of 960 hPa lies here too, and 1040 hPa lies 2401 higher, at 1261.
constexpr double AxisBottom = 3662;

using day_graph_rows::rowAt;
using day_graph_rows::slotCentre;
using day_graph_rows::slotLeft;

class DayGraphTest : public ::testing::Test {
protected:
    void SetUp() override { fillWindPalette(); }

    // Returns the labels, icons and text. The operations stay in surface until the next call, so
    // they must be read before drawing again.
    DayDrawing draw(const std::vector<DayRow>& rows) {
        surface.forget();
        return drawDay(surface, rows, layout);
    }

    // Keeps the recorded order, which the segment test relies on when it picks circles and lines
    // by index.
    std::vector<Operation> marks(const std::function<bool(const Operation&)>& wanted) const {
        std::vector<Operation> found;
        for (const auto& operation : surface.operations()) {
            if (wanted(operation)) {
                found.push_back(operation);
            }
        }
        return found;
    }

    std::vector<Operation> boxes() const {
        return marks([](const Operation& o) { return o.kind == Kind::Box; });
    }

    // The points and segments of one curve, told apart by their colour.
    std::vector<Operation> curve(Rgb colour) const {
        return marks([&](const Operation& o) {
            return o.colour == colour && (o.kind == Kind::Line || o.kind == Kind::Circle);
        });
    }

    RecordingSurface surface;
    DayLayout layout;
};

// The slot is twice the hour plus minute / 30, rounded, with a tie going to the even number. So
// 10:15 is 20.5 and gives 20, while 10:45 is 21.5 and gives 22. 23:45 is 47.5 and gives 48, one
// past the last slot.
TEST(SlotOf, HalfHoursWithHalvesToEven) {
    const struct {
        int hour;
        int minute;
        int slot;
    } cases[] = {
        {10, 15, 20}, {10, 16, 21}, {10, 44, 21}, {10, 45, 22}, {11, 0, 22},
        {0, 0, 0},    {23, 15, 46}, {23, 44, 47}, {23, 45, 48}, {23, 59, 48},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(slotOf(c.hour, c.minute), c.slot) << c.hour << ":" << c.minute;
    }
}

TEST_F(DayGraphTest, EachRowIsDrawnInTheSlotOfItsTime) {
    const struct {
        int hour;
        int minute;
        int slot;
    } cases[] = {{10, 15, 20}, {10, 16, 21}, {10, 44, 21}, {10, 45, 22}, {11, 0, 22}, {23, 44, 47}};
    for (const auto& c : cases) {
        const auto drawing = draw({rowAt(c.hour, c.minute)});
        // Looks at all slots and not just the wanted one, so a label set in a neighbouring slot
        // fails as well.
        for (int slot = 0; slot < SlotCount; ++slot) {
            EXPECT_EQ(drawing.FKNT[static_cast<std::size_t>(slot)].has_value(), slot == c.slot)
                << c.hour << ":" << c.minute << " slot " << slot;
        }
        const auto drawn = boxes();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_DOUBLE_EQ(drawn[0].x1, slotLeft(c.slot));
        EXPECT_DOUBLE_EQ(drawn[0].x2, slotLeft(c.slot) + 180);
    }
}

// 23:45 rounds to slot 48, which has no place on the graph, so the row gets no bar, arrow or curve
// point. The bulletin is still taken from it, as it is the last row.
TEST_F(DayGraphTest, ARowFrom2345OnIsNotDrawnYetGivesTheLastObservation) {
    auto late = rowAt(23, 45);
    late.pression = 1012;
    late.température = 4;
    const auto drawing = draw({rowAt(10, 0), late});

    EXPECT_EQ(boxes().size(), 1u) << "only the 10:00 bar";
    // The 10:00 row has no pressure or temperature, so a mark found here could only come from the
    // late row.
    EXPECT_TRUE(curve(Olive).empty());
    EXPECT_TRUE(curve(Purple).empty());
    EXPECT_FALSE(drawing.ICO[23].has_value());
    EXPECT_EQ(drawing.TXTbulletin, LastObservationText(late));
    EXPECT_EQ(drawing.TXTbulletin.rfind("16/12/2003 23:45:00\r\n", 0), 0u);

    draw({late});
    EXPECT_EQ(surface.operations().size(), 1u) << "the clear alone";
}

TEST_F(DayGraphTest, AnEmptyDayIsOnlyAClear) {
    const auto drawing = draw({});
    ASSERT_EQ(surface.operations().size(), 1u);
    EXPECT_EQ(surface.operations()[0].kind, Kind::Cls);
    for (const auto& label : drawing.FKNT) {
        EXPECT_FALSE(label.has_value());
    }
    for (const auto& icon : drawing.ICO) {
        EXPECT_FALSE(icon.has_value());
    }
    EXPECT_EQ(drawing.TXTbulletin, "");
}

TEST_F(DayGraphTest, TheClearComesFirstAndEverythingIsFilledSolid) {
    // Pressure and temperature are set so that the loop below also covers the points of both
    // curves.
    auto row = rowAt(8, 0);
    row.pression = 1015;
    row.température = 10;
    draw({row});
    const auto& operations = surface.operations();
    ASSERT_GT(operations.size(), 1u);
    EXPECT_EQ(operations[0].kind, Kind::Cls);
    for (std::size_t k = 1; k < operations.size(); ++k) {
        EXPECT_EQ(operations[k].fillStyle, Surface::FillSolid) << k;
    }
}

// One knot is 2401 / 50 = 48.02 high, so 10 knots give 480.2 and a top at 3662 - 480.2 + 15 =
// 3196.8. Zero and negative speeds have height 0. The outline takes the class after the fill's,
// and both stop at 10. These classes are not the force of the tooltip: 10 knots fill with class 2
// but read Force 3.
TEST_F(DayGraphTest, BarsByWindSpeed) {
    const struct {
        std::int16_t knots;
        float height;
        int fillClass;
        int outlineClass;
    } cases[] = {
        {0, 0, 0, 1},  // calm: a box 15 high just below the axis base
        {-3, 0, 0, 1}, // a variable wind is stored negative
        {3, 144.06f, 0, 1},    {4, 192.08f, 1, 2},     {10, 480.2f, 2, 3},
        {48, 2304.96f, 9, 10}, {49, 2352.98f, 10, 10}, {50, 2401, 10, 10}, // the whole axis
        {60, 2881.2f, 10, 10}, // above the axis top; class 12 held at 10
    };
    for (const auto& c : cases) {
        auto row = rowAt(10, 0);
        row.forcenoeuds = c.knots;
        const auto drawing = draw({row});
        const auto& label = drawing.FKNT[20];
        ASSERT_TRUE(label.has_value());
        EXPECT_FLOAT_EQ(static_cast<float>(label->Height), c.height) << c.knots;
        EXPECT_NEAR(label->Top, AxisBottom - c.height + 15, 1e-3) << c.knots;

        const auto drawn = boxes();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].y1, AxisBottom - c.height + 15, 1e-3) << c.knots;
        EXPECT_NEAR(drawn[0].y2, AxisBottom, 1e-3) << c.knots << ": the bottom edge on the axis";
        EXPECT_EQ(drawn[0].fillColor, WindPalette[static_cast<std::size_t>(c.fillClass)])
            << c.knots;
        EXPECT_EQ(drawn[0].colour, WindPalette[static_cast<std::size_t>(c.outlineClass)])
            << c.knots;
        EXPECT_EQ(drawn[0].drawWidth, 1);
    }
    // The axis top, for the bars that reach it.
    EXPECT_DOUBLE_EQ(AxisBottom - 2401 + 15, 1276);
}

// Direction 0 puts the dot straight above the arrow's centre, at 3662 + 120 - 63 = 3719. The line
// is checked by its midpoint, so its two ends may come in either order.
TEST_F(DayGraphTest, TheArrowHangsUnderTheBar) {
    auto row = rowAt(10, 0);
    row.forcenoeuds = 10;
    row.orientationdegré = "0";
    draw({row});
    const auto lines = marks([](const Operation& o) { return o.kind == Kind::Line; });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, ArrowRed);
    // Its centre 120 below the axis base, the dot on the north end.
    EXPECT_NEAR((lines[0].x1 + lines[0].x2) / 2, slotCentre(20), 1e-3);
    EXPECT_NEAR((lines[0].y1 + lines[0].y2) / 2, AxisBottom + 120, 1e-3);
    const auto dots = marks([](const Operation& o) { return o.kind == Kind::Circle; });
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].radiusX, 30);
    EXPECT_NEAR(dots[0].x1, slotCentre(20), 1e-3);
    EXPECT_NEAR(dots[0].y1, AxisBottom + 120 - 63, 1e-3);
}

// An empty or missing direction counts as 0, north, and keeps its arrow. Text that gives no usable
// number loses the arrow and the compass name but not the bar; 99999, too large for sixteen bits,
// is treated that way too.
TEST_F(DayGraphTest, ADirectionThatIsNoNumberDrawsTheBarWithoutArrow) {
    const struct {
        std::optional<std::string> direction;
        std::size_t arrows;
        const char* compass;
    } cases[] = {{"///", 0, ""}, {"99999", 0, ""}, {"", 1, "North"}, {std::nullopt, 1, "North"}};
    for (const auto& c : cases) {
        auto row = rowAt(10, 0);
        row.orientationdegré = c.direction;
        const auto drawing = draw({row});
        EXPECT_EQ(boxes().size(), 1u);
        EXPECT_EQ(marks([](const Operation& o) { return o.kind == Kind::Line; }).size(), c.arrows);
        EXPECT_EQ(marks([](const Operation& o) { return o.kind == Kind::Circle; }).size(), c.arrows)
            << "the arrow's dot";
        EXPECT_EQ(drawing.FKNT[20]->ToolTipText,
                  std::string("13 Noeuds - Force 4 de ") + c.compass + " - Pression  hpa.");
    }
}

// Both scales run 30.0125 twips to the unit, which is 2401 / 80. Pressure counts from 960 hPa at
// 3662, so 1015 gives 3662 - 55 * 30.0125 = 2011.3125. Temperature counts from 0 °C at 2462, so 20
// gives 1861.75 and -5 gives 2612.0625. The circles sit at the rounded y, hence 2011, 1862 and
// 2612.
TEST_F(DayGraphTest, PointsOfThePressureAndTemperatureCurves) {
    const struct {
        std::optional<std::int16_t> pression;
        std::optional<std::int16_t> température;
        Rgb outline;
        Rgb fill;
        double y;
    } cases[] = {
        {1015, std::nullopt, Olive, PaleYellow, 2011}, // 2011.3125
        {1013, std::nullopt, Olive, PaleYellow, 2071},
        {960, std::nullopt, Olive, PaleYellow, 3662},
        {1040, std::nullopt, Olive, PaleYellow, 1261},
        {std::nullopt, 20, Purple, PalePink, 1862}, // 1861.75
        {std::nullopt, -5, Purple, PalePink, 2612},
        {std::nullopt, 0, Purple, PalePink, 2462},
    };
    for (const auto& c : cases) {
        auto row = rowAt(10, 0);
        row.pression = c.pression;
        row.température = c.température;
        draw({row});
        const auto points = curve(c.outline);
        ASSERT_EQ(points.size(), 1u) << "one value, one circle";
        EXPECT_EQ(points[0].kind, Kind::Circle);
        EXPECT_EQ(points[0].radiusX, 48);
        EXPECT_EQ(points[0].radiusY, 48);
        EXPECT_DOUBLE_EQ(points[0].x1, slotCentre(20));
        EXPECT_DOUBLE_EQ(points[0].y1, c.y);
        EXPECT_EQ(points[0].fillColor, c.fill);
        EXPECT_EQ(points[0].drawWidth, 1);
    }
}

// A line starts at the rounded y of the previous point but ends at the unrounded y of the new one:
// 2071.3375, against a circle at 2071. Rounding both ends, or neither, breaks this test.
TEST_F(DayGraphTest, ASegmentEndsAtTheExactYAndItsStartIsDrawnAgain) {
    auto first = rowAt(10, 0);
    first.pression = 1015;
    first.température = 20;
    auto gap = rowAt(10, 30); // no pressure: the curve joins across it
    gap.température = -5;
    auto last = rowAt(11, 0);
    last.pression = 1013;
    draw({first, gap, last});

    const auto pressure = curve(Olive);
    // The first value draws one circle. The second draws a line, the first circle again and then
    // its own circle. The line has to come before the two circles, or it would lie over them.
    ASSERT_EQ(pressure.size(), 4u);
    EXPECT_EQ(pressure[0].kind, Kind::Circle);
    EXPECT_DOUBLE_EQ(pressure[0].y1, 2011);
    EXPECT_EQ(pressure[1].kind, Kind::Line);
    EXPECT_EQ(pressure[1].drawWidth, 2);
    EXPECT_DOUBLE_EQ(pressure[1].x1, slotCentre(20));
    EXPECT_DOUBLE_EQ(pressure[1].y1, 2011);
    EXPECT_DOUBLE_EQ(pressure[1].x2, slotCentre(22));
    EXPECT_DOUBLE_EQ(pressure[1].y2, 2071.3375);
    for (std::size_t k : {2u, 3u}) {
        EXPECT_EQ(pressure[k].kind, Kind::Circle);
        EXPECT_EQ(pressure[k].drawWidth, 1);
        EXPECT_EQ(pressure[k].fillColor, PaleYellow);
    }
    EXPECT_DOUBLE_EQ(pressure[2].x1, slotCentre(20)) << "drawn again over the segment's start";
    EXPECT_DOUBLE_EQ(pressure[2].y1, 2011);
    EXPECT_DOUBLE_EQ(pressure[3].x1, slotCentre(22));
    EXPECT_DOUBLE_EQ(pressure[3].y1, 2071);

    // The 11:00 row has no temperature, so this curve has a single segment and ends at 10:30, slot
    // 21.
    const auto temperature = curve(Purple);
    ASSERT_EQ(temperature.size(), 4u);
    EXPECT_DOUBLE_EQ(temperature[1].x2, slotCentre(21));
    EXPECT_DOUBLE_EQ(temperature[1].y2, 2612.0625);
    EXPECT_EQ(temperature[2].fillColor, PalePink);
}

// Later means later in the list, not in time: 10:15 rounds down to slot 20 and comes first, then
// 10:00 replaces its label. The bar already drawn stays, so there are two boxes for one label.
TEST_F(DayGraphTest, TheLaterOfTwoRowsInOneSlotFillsItsLabel) {
    auto first = rowAt(10, 15);
    first.forcenoeuds = 5;
    first.METAF = "LFLL 161015Z 22005KT";
    auto second = rowAt(10, 0);
    second.forcenoeuds = 10;
    second.pression = 1015;
    second.METAF = "LFLL 161000Z 22010KT";
    const auto drawing = draw({first, second});
    ASSERT_TRUE(drawing.FKNT[20].has_value());
    EXPECT_FLOAT_EQ(static_cast<float>(drawing.FKNT[20]->Height), 480.2f);
    EXPECT_EQ(drawing.FKNT[20]->Tag, "LFLL 161000Z 22010KT");
    EXPECT_EQ(drawing.FKNT[20]->ToolTipText,
              "10 Noeuds - Force 3 de South West - Pression 1015 hpa.");
    EXPECT_EQ(boxes().size(), 2u);
}

// A missing pressure, or a direction such as 380 that has no compass name, leaves its place empty,
// so two blanks stand together. A negative speed is shown as stored yet counts as force 0.
TEST(SlotToolTip, SpeedForceDirectionAndPressure) {
    const struct {
        std::function<void(DayRow&)> change;
        const char* text;
    } cases[] = {
        {[](DayRow& r) { r.pression = 1015; },
         "13 Noeuds - Force 4 de South West - Pression 1015 hpa."},
        {[](DayRow&) {}, "13 Noeuds - Force 4 de South West - Pression  hpa."},
        {[](DayRow& r) {
             r.forcenoeuds = -3;
             r.orientationdegré = "0";
             r.pression = 998;
         },
         "-3 Noeuds - Force 0 de North - Pression 998 hpa."},
        {[](DayRow& r) { r.orientationdegré = "380"; }, "13 Noeuds - Force 4 de  - Pression  hpa."},
    };
    for (const auto& c : cases) {
        auto row = rowAt(10, 0);
        c.change(row);
        EXPECT_EQ(slotToolTip(row), c.text);
    }
}

// The clouds choose SUN, SUNCLOUD or CLOUD, and a French weather word then replaces that choice.
// The order of the words does not matter: orage and brume both win over pluie, wherever they
// stand. Upper and lower case are alike. Cloud text that is neither few nor scattered gives CLOUD,
// even Clear Sky.
TEST(SkyIconKey, CloudsFirstThenTheFrenchWeatherWords) {
    const struct {
        std::optional<std::string> nuage;
        std::optional<std::string> temps;
        const char* metaf;
        const char* key;
    } cases[] = {
        {std::nullopt, std::nullopt, "LFLL 161000Z 22010KT 9999 08/03 Q1015", "SUN"},
        {"", "", "LFLL 161000Z 22010KT 9999 08/03 Q1015", "SUN"},
        {" A few clouds at  1500 feets.", "", "LFLL 161000Z 22010KT 9999 FEW015 08/03 Q1015",
         "SUNCLOUD"},
        {" Scattered clouds at 3000 feets.", "", "LFLL 161000Z 22010KT 9999 SCT030 08/03 Q1015",
         "SUNCLOUD"},
        {" A few clouds at  1500 feets.", "", "lfll 161000z 22010kt 9999 few015", "SUNCLOUD"},
        {" Sky covererd at 800 feets.", "", "LFLL 161000Z 22010KT 9999 OVC008 08/03 Q1015",
         "CLOUD"},
        {" Clear Sky", "", "LFLL 161000Z 22010KT 9999 SKC 08/03 Q1015", "CLOUD"},
        {"", "pluie", "", "RAIN"},
        {" Sky covererd at 800 feets.", "PLUIE faible", "", "RAIN"},
        {"", "pluie et orage", "", "STORM"},
        {"", "orage puis pluie", "", "STORM"},
        {"", "brouillard", "", "FOG"},
        {"", "Brume", "", "FOG"},
        {"", "pluie et brume", "", "FOG"},
        // The decoder's phrases are English: they leave the cloud picture.
        {" Sky covererd at 800 feets.", " Rain Moderate Thunderstorm Heavy",
         "LFLL 161000Z 22010KT 9999 +TSRA OVC008 08/03 Q1015", "CLOUD"},
        {"", " Fog Light Mist Moderate", "LFLL 161000Z 22010KT 0300 FG BR 08/03 Q1015", "SUN"},
    };
    for (const auto& c : cases) {
        auto row = rowAt(10, 0);
        row.nuage = c.nuage;
        row.temps = c.temps;
        row.METAF = c.metaf;
        EXPECT_EQ(skyIconKey(row), c.key)
            << c.nuage.value_or("(Null)") << " / " << c.temps.value_or("(Null)");
    }
}

// A row sets its hour's picture at minutes 0 to 19, so 11:20 and 12:20 have no effect while 13:19
// does. Of several such rows the last one wins: 10:15 replaces the sun of 10:00.
TEST_F(DayGraphTest, TheHoursSkyComesFromItsFirstTwentyMinutes) {
    auto rainy = [](int hour, int minute) {
        auto row = rowAt(hour, minute);
        row.temps = "pluie";
        return row;
    };
    const auto drawing = draw({
        rowAt(10, 0),
        rainy(10, 15), // the later one sets the picture
        rainy(11, 20), // too late in the hour
        rainy(12, 0),
        rowAt(12, 20), // the second one leaves it
        rowAt(13, 19),
    });
    EXPECT_EQ(drawing.ICO[10], "RAIN");
    EXPECT_FALSE(drawing.ICO[11].has_value());
    EXPECT_EQ(drawing.ICO[12], "RAIN");
    EXPECT_EQ(drawing.ICO[13], "SUN");
    EXPECT_FALSE(drawing.ICO[9].has_value());
    EXPECT_TRUE(drawing.FKNT[23].has_value()) << "11:20 is still drawn";
}

// Sectors appear when secteur1 is neither null nor 0, so secteur2 = 240 alone adds nothing, while
// a null secteur2 beside a set secteur1 reads North. A true brizevariable replaces direction,
// force and sectors, and a negative speed then gives the limit in knots without its sign. Weather
// text is trimmed, so a string of blanks counts as empty.
TEST(LastObservationText, PiecesAndTheirLineEnds) {
    // Date and time are joined by a blank, so an empty DayRow starts with a line holding one
    // blank.
    const std::string head = "16/12/2003 15:00:00\r\n";
    const std::string tail = "\r\nTemperature undercover 8° C.\r\nPressure 1015 hpa";
    const struct {
        std::function<void(DayRow&)> change;
        std::string text;
    } cases[] = {
        {[](DayRow& r) {
             r.forcerafale = 25;
             r.secteur1 = 180;
             r.secteur2 = 240;
             r.temps = "  Rain Moderate ";
         },
         head +
             "Wind from South West Force 4 avec rafale à Force 6 Shifting from South to  West "
             "South West\r\nVisibility Less then 9999 Meter\r\nRain Moderate" +
             tail},
        {[](DayRow&) {},
         head + "Wind from South West Force 4\r\nVisibility Less then 9999 Meter" + tail},
        {[](DayRow& r) { r.secteur2 = 240; },
         head + "Wind from South West Force 4\r\nVisibility Less then 9999 Meter" + tail},
        {[](DayRow& r) {
             r.brizevariable = true;
             r.forcenoeuds = -3;
             r.secteur1 = 180;
             r.secteur2 = 240;
         },
         head + "Wind Variable less then 3 Knts\r\nVisibility Less then 9999 Meter" + tail},
        {[](DayRow& r) {
             r.brizevariable = true;
             r.forcenoeuds = 0;
         },
         head + "Wind Variable\r\nVisibility Less then 9999 Meter" + tail},
        {[](DayRow& r) {
             r.brizevariable = true;
             // The lowest sixteen-bit value has no positive counterpart in sixteen bits, so the
             // sign must be dropped in a wider type to print 32768.
             r.forcenoeuds = -32768;
         },
         head + "Wind Variable less then 32768 Knts\r\nVisibility Less then 9999 Meter" + tail},
        {[](DayRow& r) {
             r.brizevariable = std::nullopt; // counts as false
             r.forcenoeuds = -3;
             r.orientationdegré = "0";
         },
         head + "Wind from North Force 0\r\nVisibility Less then 9999 Meter" + tail},
        // Both empty leave one empty line; one of them empty leaves none.
        {[](DayRow& r) { r.visibilité = ""; }, head + "Wind from South West Force 4\r\n" + tail},
        {[](DayRow& r) {
             r.visibilité = std::nullopt;
             r.temps = "   ";
         },
         head + "Wind from South West Force 4\r\n" + tail},
        {[](DayRow& r) {
             r.visibilité = "";
             r.temps = " Mist Moderate";
         },
         head + "Wind from South West Force 4\r\nMist Moderate" + tail},
        {[](DayRow& r) {
             r.température = std::nullopt;
             r.pression = std::nullopt;
         },
         head + "Wind from South West Force 4\r\nVisibility Less then 9999 Meter\r\nTemperature "
                "undercover ° C.\r\nPressure  hpa"},
        {[](DayRow& r) {
             r.orientationdegré = "///";
             r.forcerafale = std::nullopt;
             r.secteur1 = std::nullopt;
         },
         head + "Wind from  Force 4\r\nVisibility Less then 9999 Meter" + tail},
        {[](DayRow& r) {
             r.secteur1 = 90;
             r.secteur2 = std::nullopt;
         },
         head +
             "Wind from South West Force 4 Shifting from East to  North\r\nVisibility Less "
             "then 9999 Meter" +
             tail},
        {[](DayRow& r) { r = DayRow{}; },
         " \r\nWind from North Force 0\r\n\r\nTemperature undercover ° C.\r\nPressure  hpa"},
    };
    for (const auto& c : cases) {
        // Temperature and pressure are set before the change runs, so that a case can clear them
        // again.
        auto row = rowAt(15, 0);
        row.température = 8;
        row.pression = 1015;
        c.change(row);
        const auto copy = row;
        EXPECT_EQ(LastObservationText(row), c.text);
        EXPECT_EQ(row.orientationdegré, copy.orientationdegré) << "the row keeps its direction";
    }
}

// The checked edges lie 180 apart from 2521, with one extra twip from slot 19 and another from
// slot 41: slot 19 is at 2521 + 3420 + 1 = 5942 and slot 47 at 2521 + 8460 + 2 = 10983. The label
// of slot 47 has no such extra: it starts at 2340 + 8460 = 10800.
TEST(DayLayout, SlotEdgesStepAtSlots19And41) {
    const DayLayout layout;
    const struct {
        int slot;
        double x;
    } cases[] = {{0, 2521}, {18, 5761}, {19, 5942}, {40, 9722}, {41, 9903}, {47, 10983}};
    for (const auto& c : cases) {
        EXPECT_EQ(layout.Vline[static_cast<std::size_t>(c.slot)].X1, c.x) << c.slot;
    }
    EXPECT_EQ(layout.FKNT[47].Left, 10800);
    // The same y at which a temperature of 0 °C is plotted, so line and curve agree.
    EXPECT_EQ(layout.Line1.at(0).Y1, 2462);
    EXPECT_EQ(layout.Line1.size(), 11u);
    EXPECT_EQ(layout.Label10.at(2).Caption, "1015 hpa");
    EXPECT_TRUE(layout.Label10.at(2).Font.Bold);
}

// The code becomes part of a path, so the empty string, dots, blanks and both kinds of slash are
// refused. The last case ends in two bytes outside ASCII, which do not count as a letter.
TEST(AirportPicture, OnlyACodeOfLettersAndDigitsNamesAFile) {
    const struct {
        const char* ida;
        bool plain;
    } cases[] = {{"LFPG", true},     {"K2J4", true},   {"", false},
                 {"../../x", false}, {"LF/PG", false}, {"LF.P", false},
                 {"LF\\P", false},   {"LF PG", false}, {"LFP\xc3\x89", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isPlainStationCode(c.ida), c.plain) << c.ida;
    }
    EXPECT_EQ(airportPicturePath("LFPG"), "Images/LFPG.BMP");
    EXPECT_EQ(FallbackAirportPicture, "Images/METEO2.BMP");
}

} // namespace
