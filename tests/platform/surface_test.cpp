/*
 * These tests cover what the drawing surface decides for itself, using a surface that records
 * operations instead of painting them. Each drawing call is turned into recorded operations with
 * resolved colour, radii and position, and moves the current position that the next Print starts
 * from. Text is measured with fixed character and line sizes, so the expected values can be exact.
 * The packed colour format and the rejection of bad property values are checked as well.
 */
#include "platform/surface.h"

#include "platform/failure.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

namespace {

using test_support::RecordingSurface;
using Kind = RecordingSurface::Kind;

TEST(Rgb, PackedValueIsRedPlus256GreenPlus65536Blue) {
    // Red sits in the lowest byte: 128 + 128 x 256 is 32896, and 255 x 65536 is 16711680. In
    // 0xFFFF80 below, red is therefore the last pair, 128.
    EXPECT_EQ((Rgb{150, 0, 0}.packed()), 150);
    EXPECT_EQ((Rgb{0, 0, 255}.packed()), 16711680);
    EXPECT_EQ((Rgb{128, 128, 0}.packed()), 32896);
    EXPECT_EQ(Rgb::fromPacked(150), (Rgb{150, 0, 0}));
    EXPECT_EQ(Rgb::fromPacked(0xFFFF80), (Rgb{128, 255, 255}));
}

TEST(Surface, StartsAsAPictureBoxDoes) {
    RecordingSurface surface;
    EXPECT_EQ(surface.DrawWidth(), 1);
    EXPECT_EQ(surface.FillStyle(), Surface::FillTransparent);
    EXPECT_EQ(surface.FillColor(), (Rgb{0, 0, 0}));
    EXPECT_EQ(surface.CurrentX(), 0);
    EXPECT_EQ(surface.CurrentY(), 0);
}

TEST(Surface, TheCurrentPositionFollowsWhatWasDrawn) {
    RecordingSurface surface;
    surface.Line(10, 20, 300, 400, Rgb{1, 2, 3});
    EXPECT_EQ(surface.CurrentX(), 300);
    EXPECT_EQ(surface.CurrentY(), 400);
    surface.Box(50, 60, 70, 80);
    EXPECT_EQ(surface.CurrentX(), 70);
    EXPECT_EQ(surface.CurrentY(), 80);
    surface.Circle(500, 600, 48, Rgb{1, 2, 3});
    EXPECT_EQ(surface.CurrentX(), 500);
    EXPECT_EQ(surface.CurrentY(), 600);
    // Only x changes; y stays at 600, where the circle left it, and Print starts from there.
    surface.setCurrentX(100);
    surface.Print("12:30");
    EXPECT_EQ(surface.CurrentX(), 0);
    EXPECT_EQ(surface.CurrentY(), 600 + RecordingSurface::LineHeight);
    surface.Cls();
    EXPECT_EQ(surface.CurrentX(), 0);
    EXPECT_EQ(surface.CurrentY(), 0);

    const auto& drawn = surface.operations();
    // Line, Box, Circle, Print and Cls are one operation each; moving the current position records
    // nothing.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[3].kind, Kind::Print);
    EXPECT_EQ(drawn[3].x1, 100);
    EXPECT_EQ(drawn[3].y1, 600);
    EXPECT_EQ(drawn[3].text, "12:30");
    EXPECT_EQ(drawn[4].kind, Kind::Cls);
}

TEST(Surface, WithoutAColourMarksTakeTheForegroundColour) {
    RecordingSurface surface;
    surface.setForeColor({0, 0, 128});
    surface.Line(0, 0, 1, 1);
    surface.Box(0, 0, 1, 1);
    surface.Circle(0, 0, 1);
    surface.Line(0, 0, 1, 1, Rgb{9, 9, 9});
    const auto& drawn = surface.operations();
    ASSERT_EQ(drawn.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i].colour, (Rgb{0, 0, 128})) << i;
    }
    EXPECT_EQ(drawn[3].colour, (Rgb{9, 9, 9}));
}

TEST(Surface, AnAspectMakesAnEllipseWhoseLargerRadiusIsTheOneGiven) {
    // The aspect is the vertical radius divided by the horizontal, and the given 300 goes to the
    // larger. For 1.5 the horizontal is 300 / 1.5 = 200, for 0.5 the vertical is 150, and the sign
    // of -2 is ignored.
    const struct {
        double aspect, radiusX, radiusY;
    } cases[] = {{1, 300, 300}, {1.5, 200, 300}, {0.5, 300, 150}, {-2, 150, 300}};
    for (const auto& c : cases) {
        RecordingSurface surface;
        surface.Circle(1000, 1000, 300, Rgb{}, c.aspect);
        ASSERT_EQ(surface.operations().size(), 1u);
        EXPECT_DOUBLE_EQ(surface.operations()[0].radiusX, c.radiusX) << c.aspect;
        EXPECT_DOUBLE_EQ(surface.operations()[0].radiusY, c.radiusY) << c.aspect;
    }
}

TEST(Surface, PrintBreaksLinesAndEndsOnTheLineAfter) {
    RecordingSurface surface;
    surface.setCurrentX(40);
    surface.setCurrentY(100);
    surface.Print("one\r\ntwo");
    const auto& drawn = surface.operations();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "one");
    EXPECT_EQ(drawn[1].text, "two");
    // The second line starts under the first, at x 40, and not at the left edge.
    EXPECT_EQ(drawn[1].x1, 40);
    EXPECT_EQ(drawn[1].y1, 100 + RecordingSurface::LineHeight);
    EXPECT_EQ(surface.CurrentY(), 100 + 2 * RecordingSurface::LineHeight);
    // Text of several lines is as wide as its longest, here the five letters of the second.
    EXPECT_EQ(surface.TextWidth("one\r\nthree"), 5 * RecordingSurface::CharWidth);
    // Empty text still takes up one line, so printing it would move the position down.
    EXPECT_EQ(surface.TextHeight(""), RecordingSurface::LineHeight);
}

TEST(Surface, PropertyValuesOutsideTheirRangeFail) {
    RecordingSurface surface;
    // Passes only when the setter throws a Failure with this number; an accepted value is reported
    // as an error.
    const auto expectInvalid = [](auto&& set) {
        try {
            set();
            ADD_FAILURE() << "accepted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failure_number::InvalidPropertyValue);
        }
    };
    expectInvalid([&] { surface.setDrawWidth(0); });
    expectInvalid([&] { surface.setFillStyle(2); });
    expectInvalid([&] { surface.setFillStyle(-1); });
    expectInvalid([&] { surface.setFontSize(0); });
    // A refused value must leave the earlier one in place.
    EXPECT_EQ(surface.DrawWidth(), 1);
    EXPECT_EQ(surface.FillStyle(), Surface::FillTransparent);
}

} // namespace
