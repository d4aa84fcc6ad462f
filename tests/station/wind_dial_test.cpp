/*
 * Draws the wind dial on a recording surface and checks the list of operations it leaves, so no
 * pixels are compared. A direction that is a number gives the face and then the arrow; one that is
 * not gives the face and then a Failure.
 */
#include "station/wind_dial.h"

#include "platform/failure.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test_support::RecordingSurface;

TEST(WindDial, RingFaceHighlightAndArrow) {
    RecordingSurface surface(735, 735);
    drawWindDial(surface, "270");
    const auto& ops = surface.operations();
    // Must stop the test on a mismatch, as the operations are indexed below: one clear, three
    // circles, the arrow's line and its dot.
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0].kind, RecordingSurface::Kind::Cls);
    const struct {
        double x;
        double radiusX;
        double radiusY;
        Rgb outline;
        Rgb fill;
    } circles[] = {
        {367.5, 352, 352, {0, 0, 0}, {250, 218, 106}},
        {367.5, 0.87 * 352, 0.87 * 352, {0, 0, 0}, {192, 255, 255}},
        {367.5 - 352.0 / 3, 0.4 * 352, 0.6 * 352, {255, 255, 255}, {255, 255, 255}},
    };
    for (int k = 0; k < 3; ++k) {
        const auto& op = ops[static_cast<std::size_t>(k + 1)];
        EXPECT_EQ(op.kind, RecordingSurface::Kind::Circle) << k;
        EXPECT_DOUBLE_EQ(op.x1, circles[k].x) << k;
        EXPECT_DOUBLE_EQ(op.y1, 367.5) << k;
        EXPECT_NEAR(op.radiusX, circles[k].radiusX, 1e-9) << k;
        EXPECT_NEAR(op.radiusY, circles[k].radiusY, 1e-9) << k;
        EXPECT_EQ(op.colour, circles[k].outline) << k;
        EXPECT_EQ(op.fillColor, circles[k].fill) << k;
        EXPECT_EQ(op.fillStyle, Surface::FillSolid) << k;
    }
    // The arrow, 334 long (0.95 R), horizontal through the centre for a west wind.
    EXPECT_EQ(ops[4].kind, RecordingSurface::Kind::Line);
    // The line reaches 0.45 of 334 to either side of the centre, 300.6 in all. Its direction is
    // left open by std::abs; the dot at 367.5 - 150.3 = 217.2 marks the west end.
    EXPECT_NEAR(std::abs(ops[4].x2 - ops[4].x1), 0.9 * 334, 1e-6);
    EXPECT_NEAR(ops[4].y1, 367.5, 1e-3);
    EXPECT_EQ(ops[5].kind, RecordingSurface::Kind::Circle);
    EXPECT_NEAR(ops[5].x1, 367.5 - 0.45 * 334, 1e-3) << "the dot on the west end";
}

TEST(WindDial, ADirectionThatIsNoNumberDrawsTheFaceWithoutArrow) {
    for (const char* direction : {"", "///", "27O"}) {
        RecordingSurface surface(735, 735);
        try {
            drawWindDial(surface, direction);
            ADD_FAILURE() << direction;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), failure_number::TypeMismatch) << direction;
        }
        // The clear and the three circles come before the direction is converted, so they remain
        // after the exception.
        EXPECT_EQ(surface.operations().size(), 4u) << direction;
    }
}

} // namespace
