#include "platform/surface.h"

#include "platform/failure.h"

#include <cmath>

Rgb Rgb::fromPacked(std::int32_t packed) {
    const auto bits = static_cast<std::uint32_t>(packed);
    return {static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>((bits >> 8) & 0xFF),
            static_cast<std::uint8_t>((bits >> 16) & 0xFF)};
}

std::int32_t Rgb::packed() const {
    return red + 256 * green + 65536 * blue;
}

std::vector<std::string_view> textLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 1);
    }
}

namespace {

[[noreturn]] void invalidPropertyValue() {
    throw Failure(failure_number::InvalidPropertyValue, "Invalid property value");
}

} // namespace

void Surface::setDrawWidth(int pixels) {
    if (pixels < 1) {
        invalidPropertyValue();
    }
    m_drawWidth = pixels;
}

void Surface::setFillStyle(int style) {
    if (style != FillSolid && style != FillTransparent) {
        invalidPropertyValue();
    }
    m_fillStyle = style;
}

void Surface::setFontSize(double points) {
    if (!(points > 0) || !std::isfinite(points)) {
        invalidPropertyValue();
    }
    m_fontSize = points;
}

void Surface::Cls() {
    clearDrawing();
    m_currentX = 0;
    m_currentY = 0;
}

void Surface::Line(double x1, double y1, double x2, double y2, std::optional<Rgb> colour) {
    drawLine(x1, y1, x2, y2, colour.value_or(m_foreColor));
    m_currentX = x2;
    m_currentY = y2;
}

void Surface::Box(double x1, double y1, double x2, double y2, std::optional<Rgb> colour) {
    drawBox(x1, y1, x2, y2, colour.value_or(m_foreColor));
    m_currentX = x2;
    m_currentY = y2;
}

void Surface::Circle(double x, double y, double radius, std::optional<Rgb> colour, double aspect) {
    aspect = std::fabs(aspect);
    double radiusX = radius;
    double radiusY = radius;
    if (aspect > 1) {
        radiusX = radius / aspect;
    } else {
        radiusY = radius * aspect;
    }
    drawEllipse(x, y, std::fabs(radiusX), std::fabs(radiusY), colour.value_or(m_foreColor));
    m_currentX = x;
    m_currentY = y;
}

void Surface::Print(std::string_view text) {
    // Every line starts at the same x; the position ends at the start of the line after.
    for (const auto line : textLines(text)) {
        drawText(m_currentX, m_currentY, line);
        m_currentY += TextHeight(line);
    }
    m_currentX = 0;
}
