#include "core/wind.h"

#include "platform/failure.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::array<Rgb, WindClassCount> WindPalette{};

namespace {

struct CompassName {
    const char* longName;
    const char* shortName;
};

// Sector 16 is north again, for 348.75 to 371.25 degrees.
constexpr CompassName Compass[] = {
    {"North", "N"}, {"North North East", "NNE"}, {"North East", "NE"}, {"East North East", "ENE"},
    {"East", "E"},  {"East South East", "ESE"},  {"South East", "SE"}, {"South South East", "SSE"},
    {"South", "S"}, {"South South West", "SSW"}, {"South West", "SW"}, {"West South West", "WSW"},
    {"West", "W"},  {"West North West", "WNW"},  {"North West", "NW"}, {"North North West", "NNW"},
    {"North", "N"},
};

// Highest speed of each force, from force 0 up; 64 to 99 knots is force 12.
constexpr std::int16_t BeaufortTop[] = {0, 3, 6, 10, 16, 21, 27, 33, 40, 47, 55, 63, 99};

constexpr Rgb ArrowColour{150, 0, 0};

} // namespace

std::string CompassPoint(std::string& degrees, bool shortName) {
    if (degrees.empty()) {
        // Not `= "0"`: g++ 12 at -O3 warns of an overlap that is not there.
        degrees.push_back('0');
    }
    const auto value = parseNumber(degrees);
    if (!value) {
        throw Failure(failure_number::TypeMismatch, "Type mismatch");
    }
    // Halves go to the even sector: 11.25 degrees is north, 33.75 north east.
    const double sector = roundHalfEven(*value / 22.5);
    if (sector < 0 || sector > 16) {
        return {};
    }
    const auto& name = Compass[static_cast<int>(sector)];
    return shortName ? name.shortName : name.longName;
}

std::string BeaufortForce(std::int16_t knots) {
    if (knots < 0 || knots > 99) {
        return "Force 0";
    }
    int force = 0;
    while (knots > BeaufortTop[force]) {
        ++force;
    }
    return "Force " + std::to_string(force);
}

void fillWindPalette() {
    WindPalette = {{
        {227, 240, 255},
        {193, 222, 255},
        {153, 201, 255},
        {111, 179, 255},
        {67, 156, 255},
        {33, 138, 255},
        {1, 121, 255},
        {0, 106, 226},
        {0, 90, 192},
        {0, 77, 164},
        {0, 59, 126},
    }};
}

int windClass(double knots) {
    const double raw = roundHalfEven((knots - 1) / 5);
    if (!(raw > 0)) {
        return 0;
    }
    // Any class this high is past the palette for every reader.
    return static_cast<int>(std::min(raw, static_cast<double>(std::numeric_limits<int>::max())));
}

Rgb windColour(int windClass) {
    if (windClass < 0 || windClass >= WindClassCount) {
        throw Failure(failure_number::SubscriptOutOfRange, "Subscript out of range");
    }
    return WindPalette[static_cast<std::size_t>(windClass)];
}

void DrawWindArrow(double x, double y, std::int16_t direction, Surface& surface,
                   std::int16_t& size) {
    // Minus (direction + 90) degrees, doubled in 16-bit arithmetic, then halved as
    // radians with pi taken as 3.141592.
    const int doubled = (direction + 90) * -2;
    if (doubled < std::numeric_limits<std::int16_t>::min() ||
        doubled > std::numeric_limits<std::int16_t>::max()) {
        throw Failure(failure_number::Overflow, "Overflow");
    }
    const double angle = doubled * 3.141592 / 360;
    if (size < 1) {
        size = 140;
    }
    const double half = size * 0.9 / 2;
    const double x1 = x + std::cos(angle) * half;
    const double y1 = y - std::sin(angle) * half;
    const double x2 = x - std::cos(angle) * half;
    const double y2 = y + std::sin(angle) * half;

    surface.setDrawWidth(1);
    surface.Line(x1, y1, x2, y2, ArrowColour);
    surface.setFillStyle(Surface::FillSolid);
    surface.setFillColor(ArrowColour);
    surface.Circle(x2, y2, 30);
}
