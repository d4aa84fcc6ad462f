/*
 * Turns a pointer position into a column number, and a decoded report into the panel's title and
 * body. The body is put together line by line, blank fields included, and a last pass then
 * squeezes out empty lines. No state is kept between calls.
 */
#include "station/hover.h"

#include "core/wind.h"
#include "platform/failure.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace {

constexpr std::string_view LineEnd = "\r\n";

std::string trimmedBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// A stored report can carry a wind group without direction digits ("/////KT"):
// its line goes without a direction name.
std::string shortCompassName(std::string& degrees) {
    try {
        return CompassPoint(degrees, true);
    } catch (const Failure&) {
        return {};
    }
}

// The text overload takes a reference it may write through, so the number needs a named string,
// not a temporary.
std::string shortCompassName(std::int16_t degrees) {
    std::string text = std::to_string(degrees);
    return shortCompassName(text);
}

// One pass, left to right, matches never overlapping, the result not scanned
// again: three line ends in a row keep two.
std::string withoutDoubleLineEnds(const std::string& text) {
    constexpr std::string_view Double = "\r\n\r\n";
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (auto at = text.find(Double); at != std::string::npos; at = text.find(Double, from)) {
        result.append(text, from, at - from);
        result.append(LineEnd);
        from = at + Double.size();
    }
    result.append(text, from);
    return result;
}

} // namespace

std::int16_t hoverSlotAt(double x, double axisX1, double slotLabelWidth) {
    // With the axis at 600 and a label width of 315 the pitch is 300: x = 1250 gives floor(2.17) =
    // 2. Truncation instead of floor would put x = 599 into slot 0.
    const double slot = std::floor((x - axisX1) / (slotLabelWidth - 15));
    constexpr double Lowest = std::numeric_limits<std::int16_t>::min();
    constexpr double Highest = std::numeric_limits<std::int16_t>::max();
    // 0 / 0 gives NaN, for a label width of 15 with the pointer on the axis. Both range tests
    // below are false for NaN, and converting it to an integer would be undefined.
    if (std::isnan(slot)) {
        return -1;
    }
    if (slot < Lowest) {
        return std::numeric_limits<std::int16_t>::min();
    }
    if (slot > Highest) {
        return std::numeric_limits<std::int16_t>::max();
    }
    return static_cast<std::int16_t>(slot);
}

std::string hoverTitle(const MetafRecord& report) {
    return "Weather at:" + report.TimeText;
}

std::string hoverText(MetafRecord report) {
    std::string text = "Wind from " + shortCompassName(report.DirectionText) + " " +
                       std::to_string(report.Speed) + " Knots";
    if (report.Gust > 0) {
        text += " gusting to  " + std::to_string(report.Gust) + " Knts";
    }
    text += LineEnd;
    if (report.Variable) {
        text += "Shifting from " + shortCompassName(report.Sector1);
        text += LineEnd;
        text += " to " + shortCompassName(report.Sector2);
        text += LineEnd;
    }
    text += "visibility " + report.Visibility;
    text += LineEnd;
    text += trimmedBlanks(report.Clouds);
    text += LineEnd;
    text += trimmedBlanks(report.Weather);
    text += LineEnd;
    text += "Pressure " + std::to_string(report.Pressure) + " hpa";
    text += LineEnd;
    text += "Temperature " + std::to_string(report.Temperature) + "°C";
    text += LineEnd;
    // One blank field among clouds and weather leaves no gap. When both are blank three line ends
    // meet, and one empty line remains.
    return withoutDoubleLineEnds(text);
}
