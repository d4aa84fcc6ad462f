/*
 * Paints the dial from back to front, each shape covering part of the one before, with sizes taken
 * from the surface's width alone.
 */
#include "station/wind_dial.h"

#include "core/wind.h"
#include "platform/failure.h"
#include "platform/numbers.h"

#include <cstdint>

namespace {

// Tells two failures apart: text that holds no number, and a number that 16 bits cannot hold.
std::int16_t wholeDirection(std::string_view directionText) {
    const auto number = parseNumber(directionText);
    if (!number) {
        throw Failure(failure_number::TypeMismatch, "Type mismatch");
    }
    const auto whole = toInt16(*number);
    if (!whole) {
        throw Failure(failure_number::Overflow, "Overflow");
    }
    return *whole;
}

} // namespace

void drawWindDial(Surface& surface, std::string_view directionText) {
    surface.Cls();
    // 15 twips (one pixel) inside the edge, so the ring's outline shows whole.
    const double radius = roundHalfEven(surface.ScaleWidth() / 2 - 15);
    const float cx = static_cast<float>(surface.ScaleWidth() / 2);
    const float cy = static_cast<float>(surface.ScaleHeight() / 2);
    const Rgb black{0, 0, 0};
    const Rgb white{255, 255, 255};

    surface.setFillStyle(Surface::FillSolid);
    surface.setFillColor({250, 218, 106});
    surface.Circle(cx, cy, radius, black);
    surface.setFillColor({192, 255, 255});
    surface.Circle(cx, cy, 0.87 * radius, black);
    // Aspect 1.5: 0.6 R high, 0.4 R wide.
    surface.setFillColor(white);
    // The centre lies a third of the radius left, so the ellipse runs from 0.73 R left to 0.07 R
    // right of the middle, inside the 0.87 R face.
    surface.Circle(cx - radius / 3, cy, 0.6 * radius, white, 1.5);

    const auto arrowSize = toInt16(0.95 * radius);
    if (!arrowSize) {
        throw Failure(failure_number::Overflow, "Overflow");
    }
    std::int16_t size = *arrowSize;
    DrawWindArrow(cx, cy, wholeDirection(directionText), surface, size);
}
