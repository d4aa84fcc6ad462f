/*
 * Fixes the rounding, limits and side effects of the wind helpers. A direction text becomes a
 * compass name, a speed becomes a Beaufort force or a class that selects a palette colour, and an
 * arrow is drawn on a RecordingSurface whose operations are then read back. CompassPoint and
 * DrawWindArrow take an argument by reference and may overwrite it, so the tests pass a fresh copy
 * and check it afterwards.
 */
#include "core/wind.h"

#include "platform/failure.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

namespace {

using test_support::RecordingSurface;

// The sector is degrees / 22.5, rounded with halves going to the even number: 11.25 gives 0.5 and
// so 0 (North), 33.75 gives 1.5 and so 2 (North East), 56.25 gives 2.5 and so 2 again. Sector 16
// is North once more, which is why 371.25 (16.5) still has a name and 371.3, rounding to 17, has
// none.
TEST(CompassPoint, NamesSixteenPointsWithHalvesToTheEvenSector) {
    const struct {
        const char* degrees;
        const char* longName;
        const char* shortName;
    } cases[] = {
        {"225", "South West", "SW"},
        {"200", "South South West", "SSW"},
        {"360", "North", "N"},
        {"0", "North", "N"},
        {"090", "East", "E"},
        {"11.25", "North", "N"},
        {"33.75", "North East", "NE"},
        {"56.25", "North East", "NE"},
        {"78.75", "East", "E"},
        {"337.5", "North North West", "NNW"},
        {"371.25", "North", "N"},
        {"-11.25", "North", "N"},
        {"380", "", ""},
        {"-20", "", ""},
        {"371.3", "", ""},
        {"99999", "", ""},
    };
    for (const auto& c : cases) {
        std::string degrees = c.degrees;
        EXPECT_EQ(CompassPoint(degrees, false), c.longName) << c.degrees;
        EXPECT_EQ(CompassPoint(degrees, true), c.shortName) << c.degrees;
        EXPECT_EQ(degrees, c.degrees) << "only an empty text is written back";
    }
}

TEST(CompassPoint, ADirectionTooLongForTheReaderNamesNothing) {
    // Twenty nines fit a double but no 64-bit integer, and 400 nines exceed even a double. Both
    // must end in an empty name, not in a failure.
    for (const std::size_t digits : {20, 400}) {
        std::string degrees(digits, '9');
        EXPECT_EQ(CompassPoint(degrees, false), "") << digits;
        EXPECT_EQ(CompassPoint(degrees, true), "") << digits;
    }
}

TEST(CompassPoint, AnEmptyDirectionReadsAsNorthAndReceivesZero) {
    std::string degrees;
    EXPECT_EQ(CompassPoint(degrees, false), "North");
    EXPECT_EQ(degrees, "0");
    degrees.clear();
    EXPECT_EQ(CompassPoint(degrees, true), "N");
    EXPECT_EQ(degrees, "0");
}

TEST(CompassPoint, ATextThatIsNoNumberFailsAndStaysAsItWas) {
    // A single blank is not the empty text, so it fails instead of reading as zero. The last text
    // ends in the letter O.
    for (const char* text : {"///", "VRB", " ", "22O"}) {
        std::string degrees = text;
        try {
            CompassPoint(degrees, false);
            // Reached only when nothing was thrown; without it a missing failure would pass
            // unnoticed.
            ADD_FAILURE() << text << " gave a name";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failure_number::TypeMismatch) << text;
        }
        EXPECT_EQ(degrees, text);
    }
}

TEST(BeaufortForce, EveryRowAndItsEdges) {
    // Rows are tested at both edges, for instance 17 and 21 for force 5. Force 12 ends at 99; from
    // 100 on, and below zero, the answer is force 0.
    const struct {
        std::int16_t knots;
        const char* force;
    } cases[] = {
        {0, "Force 0"},      {1, "Force 1"},   {3, "Force 1"},   {4, "Force 2"},
        {6, "Force 2"},      {7, "Force 3"},   {10, "Force 3"},  {11, "Force 4"},
        {16, "Force 4"},     {17, "Force 5"},  {21, "Force 5"},  {22, "Force 6"},
        {27, "Force 6"},     {28, "Force 7"},  {33, "Force 7"},  {34, "Force 8"},
        {40, "Force 8"},     {41, "Force 9"},  {47, "Force 9"},  {48, "Force 10"},
        {55, "Force 10"},    {56, "Force 11"}, {63, "Force 11"}, {64, "Force 12"},
        {99, "Force 12"},    {100, "Force 0"}, {-3, "Force 0"},  {32767, "Force 0"},
        {-32768, "Force 0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BeaufortForce(c.knots), c.force) << c.knots;
    }
}

TEST(WindClass, SpeedMinusOneOverFiveHalvesToEvenNeverBelowZero) {
    // The class is (knots - 1) / 5 with halves to even: 3.5 gives 0.5 and so 0, 8.5 gives 1.5 and
    // so 2, 54 gives 10.6 and so 11. Zero knots gives -0.2, and every negative speed stays at
    // class 0.
    const struct {
        double knots;
        int windClass;
    } cases[] = {
        {0, 0},  {3, 0},   {3.5, 0}, {4, 1},   {8, 1},   {8.5, 2}, {9, 2},      {13, 2},
        {48, 9}, {49, 10}, {53, 10}, {54, 11}, {80, 16}, {-3, 0},  {-32768, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windClass(c.knots), c.windClass) << c.knots;
    }
    // A speed whose class exceeds an int must not wrap round into the palette's range of 0 to 10.
    EXPECT_GT(windClass(1e300), 10);
}

TEST(WindPalette, ElevenClassesFromLightToDarkBlue) {
    fillWindPalette();
    EXPECT_EQ(WindPalette[0], (Rgb{227, 240, 255}));
    EXPECT_EQ(WindPalette[5], (Rgb{33, 138, 255}));
    EXPECT_EQ(WindPalette[6], (Rgb{1, 121, 255}));
    EXPECT_EQ(WindPalette[10], (Rgb{0, 59, 126}));
    // 25 knots gives 24 / 5 = 4.8, hence class 5, the same entry as checked above.
    EXPECT_EQ(windColour(windClass(25)), (Rgb{33, 138, 255}));
    // windClass has no upper limit at 10: 54 knots gives 11 and 80 gives 16. A caller must
    // therefore deal with such speeds itself, or windColour fails.
    for (const int outside : {-1, 11, 16}) {
        try {
            windColour(outside);
            ADD_FAILURE() << outside << " has a colour";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failure_number::SubscriptOutOfRange);
        }
    }
}

// The arrow is a line from the lee end to the windward end, then the dot there.
struct Arrow {
    RecordingSurface::Operation line;
    RecordingSurface::Operation dot;
};

Arrow drawnArrow(const RecordingSurface& surface) {
    const auto& operations = surface.operations();
    EXPECT_EQ(operations.size(), 2u);
    // EXPECT_EQ does not stop the function, so this return keeps the indexing below within the
    // recorded operations.
    if (operations.size() != 2) {
        return {};
    }
    EXPECT_EQ(operations[0].kind, RecordingSurface::Kind::Line);
    EXPECT_EQ(operations[1].kind, RecordingSurface::Kind::Circle);
    return {operations[0], operations[1]};
}

constexpr double Near = 0.01; // pi is taken as 3.141592

TEST(DrawWindArrow, LineThroughTheCentreWithTheDotWhereTheWindComesFrom) {
    // Size 140 gives a line of 0.9 * 140 = 126, so each end lies 63 from the centre. At 225
    // degrees that is about 44.5 along each axis. Y grows downwards: a north wind has its dot at
    // 937, above the centre.
    const double diagonal = 63 * std::sqrt(0.5);
    const struct {
        std::int16_t direction;
        double leeX, leeY, dotX, dotY;
    } cases[] = {
        {0, 1000, 1063, 1000, 937},
        {90, 937, 1000, 1063, 1000},
        {180, 1000, 937, 1000, 1063},
        {270, 1063, 1000, 937, 1000},
        {360, 1000, 1063, 1000, 937},
        {225, 1000 + diagonal, 1000 - diagonal, 1000 - diagonal, 1000 + diagonal},
        {-90, 1063, 1000, 937, 1000},
    };
    for (const auto& c : cases) {
        RecordingSurface surface;
        std::int16_t size = 140;
        DrawWindArrow(1000, 1000, c.direction, surface, size);
        const auto arrow = drawnArrow(surface);
        EXPECT_NEAR(arrow.line.x1, c.leeX, Near) << c.direction;
        EXPECT_NEAR(arrow.line.y1, c.leeY, Near) << c.direction;
        EXPECT_NEAR(arrow.line.x2, c.dotX, Near) << c.direction;
        EXPECT_NEAR(arrow.line.y2, c.dotY, Near) << c.direction;
        EXPECT_NEAR(arrow.dot.x1, c.dotX, Near) << c.direction;
        EXPECT_NEAR(arrow.dot.y1, c.dotY, Near) << c.direction;
        EXPECT_EQ(size, 140);
    }
}

TEST(DrawWindArrow, ColoursAndTheStateItLeaves) {
    RecordingSurface surface;
    // These starting values differ from what the arrow uses, so the checks below show which
    // settings it replaces and which it leaves alone.
    surface.setDrawWidth(3);
    surface.setFillStyle(Surface::FillTransparent);
    surface.setFillColor({1, 2, 3});
    surface.setForeColor({0, 0, 255});
    std::int16_t size = 140;
    DrawWindArrow(1000, 1000, 0, surface, size);
    const auto arrow = drawnArrow(surface);

    // Packed 150 is Rgb{150, 0, 0}: red sits in the lowest byte.
    EXPECT_EQ(arrow.line.colour.packed(), 150);
    EXPECT_EQ(arrow.line.drawWidth, 1);
    EXPECT_EQ(arrow.dot.radiusX, 30);
    EXPECT_EQ(arrow.dot.radiusY, 30);
    EXPECT_EQ(arrow.dot.drawWidth, 1);
    EXPECT_EQ(arrow.dot.fillStyle, Surface::FillSolid);
    EXPECT_EQ(arrow.dot.fillColor.packed(), 150);
    EXPECT_EQ(arrow.dot.colour, (Rgb{0, 0, 255})) << "outlined in the foreground colour";

    EXPECT_EQ(surface.DrawWidth(), 1);
    EXPECT_EQ(surface.FillStyle(), Surface::FillSolid);
    EXPECT_EQ(surface.FillColor(), (Rgb{150, 0, 0}));
    EXPECT_EQ(surface.ForeColor(), (Rgb{0, 0, 255}));
    // The current point is left at the windward end, where the dot is.
    EXPECT_NEAR(surface.CurrentX(), 1000, Near);
    EXPECT_NEAR(surface.CurrentY(), 937, Near);
}

TEST(DrawWindArrow, ASizeBelowOneDrawsTheDefaultAndWritesItBack) {
    const struct {
        std::int16_t size;
        double length;
        std::int16_t sizeAfter;
    } cases[] = {
        {0, 126, 140}, {-5, 126, 140},  {-32768, 126, 140},
        {1, 0.9, 1},   {200, 180, 200}, {700, 630, 700},
    };
    for (const auto& c : cases) {
        RecordingSurface surface;
        // The size is passed by reference: 0 or less is replaced by 140 in the caller's variable,
        // while 1 and above stay as given.
        std::int16_t size = c.size;
        DrawWindArrow(500, 500, 90, surface, size);
        const auto arrow = drawnArrow(surface);
        EXPECT_NEAR(std::hypot(arrow.line.x2 - arrow.line.x1, arrow.line.y2 - arrow.line.y1),
                    c.length, Near)
            << c.size;
        EXPECT_EQ(size, c.sizeAfter) << c.size;
    }
}

TEST(DrawWindArrow, ADirectionBeyondSixteenBitsOnceDoubledFailsBeforeDrawing) {
    // The last directions that still draw; the limits are not symmetric about zero. One step
    // further out, in the loop below, is an overflow.
    for (const std::int16_t direction : {16294, -16473}) {
        RecordingSurface surface;
        std::int16_t size = 0;
        EXPECT_NO_THROW(DrawWindArrow(0, 0, direction, surface, size)) << direction;
    }
    for (const std::int16_t direction : {16295, -16474, 32767, -32768}) {
        RecordingSurface surface;
        std::int16_t size = 0;
        try {
            DrawWindArrow(0, 0, direction, surface, size);
            ADD_FAILURE() << direction << " drew";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failure_number::Overflow);
        }
        // The failure has to come before any side effect: a size of 0 would otherwise have become
        // 140 and the fill style solid.
        EXPECT_TRUE(surface.operations().empty());
        EXPECT_EQ(size, 0);
        EXPECT_EQ(surface.FillStyle(), Surface::FillTransparent);
    }
}

} // namespace
