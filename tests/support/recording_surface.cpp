/*
 * Turns each drawing call into an Operation at the end of one list, so the list's order is the
 * drawing order. Every record starts from withState, which copies the surface's current settings;
 * the drawing methods then add their own coordinates, colour or text.
 */
#include "tests/support/recording_surface.h"

#include <algorithm>

namespace test_support {

RecordingSurface::RecordingSurface(double scaleWidth, double scaleHeight)
    : m_scaleWidth(scaleWidth), m_scaleHeight(scaleHeight) {}

// The widest line decides, its length taken in bytes: lines of 2 and 4 give 4 * 90 = 360.
double RecordingSurface::TextWidth(std::string_view text) const {
    std::size_t widest = 0;
    for (const auto line : textLines(text)) {
        widest = std::max(widest, line.size());
    }
    return CharWidth * static_cast<double>(widest);
}

double RecordingSurface::TextHeight(std::string_view text) const {
    return LineHeight * static_cast<double>(textLines(text).size());
}

// The settings are copied by value, so changing the surface later leaves earlier records as they
// were.
RecordingSurface::Operation RecordingSurface::withState(Kind kind) const {
    Operation operation;
    operation.kind = kind;
    operation.drawWidth = DrawWidth();
    operation.fillStyle = FillStyle();
    operation.fillColor = FillColor();
    operation.foreColor = ForeColor();
    operation.fontSize = FontSize();
    return operation;
}

void RecordingSurface::clearDrawing() {
    // A clear is one more record and removes none before it; forget() is what empties the list.
    m_operations.push_back(withState(Kind::Cls));
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, Rgb colour) {
    auto operation = withState(Kind::Line);
    operation.x1 = x1;
    operation.y1 = y1;
    operation.x2 = x2;
    operation.y2 = y2;
    operation.colour = colour;
    m_operations.push_back(operation);
}

void RecordingSurface::drawBox(double x1, double y1, double x2, double y2, Rgb colour) {
    auto operation = withState(Kind::Box);
    operation.x1 = x1;
    operation.y1 = y1;
    operation.x2 = x2;
    operation.y2 = y2;
    operation.colour = colour;
    m_operations.push_back(operation);
}

void RecordingSurface::drawEllipse(double x, double y, double radiusX, double radiusY, Rgb colour) {
    auto operation = withState(Kind::Circle);
    operation.x1 = x;
    operation.y1 = y;
    operation.radiusX = radiusX;
    operation.radiusY = radiusY;
    operation.colour = colour;
    m_operations.push_back(operation);
}

void RecordingSurface::drawText(double x, double y, std::string_view line) {
    auto operation = withState(Kind::Print);
    operation.x1 = x;
    operation.y1 = y;
    // Copied, because the view need not outlive the call.
    operation.text = std::string(line);
    operation.colour = ForeColor();
    m_operations.push_back(operation);
}

} // namespace test_support
