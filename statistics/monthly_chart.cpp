#include "statistics/monthly_chart.h"

#include "core/curve.h"
#include "core/steps.h"
#include "core/wind.h"
#include "platform/dao.h"
#include "platform/failure.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr Rgb FrameRed{255, 0, 0};
constexpr Rgb GridGrey{224, 224, 224};

constexpr Rgb PressureBoundFill{255, 255, 220};
constexpr Rgb PressureBoundLine{230, 230, 170};
constexpr Rgb PressureMeanFill{255, 255, 192};
constexpr Rgb PressureMeanLine{128, 128, 0};
constexpr Rgb TemperatureBoundFill{220, 220, 255};
constexpr Rgb TemperatureBoundLine{192, 192, 255};
constexpr Rgb TemperatureMeanFill{255, 192, 255};
constexpr Rgb TemperatureMeanLine{192, 0, 192};

constexpr double ArrowDrop = 120; // below the chart's bottom edge

std::string wholeText(const std::optional<double>& value) {
    if (!value) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", roundHalfEven(*value));
    return text;
}

// As the query gives it: "25", "12.5".
std::string plainText(const std::optional<double>& value) {
    return value ? dao::Value(*value).text() : std::string();
}

// The long name of a copy, so the row keeps its own text. A Null, or a text that
// is no number, has no name.
std::string sectorName(const std::optional<std::string>& degrees) {
    if (!degrees) {
        return {};
    }
    std::string copy = *degrees;
    try {
        return CompassPoint(copy, false);
    } catch (const Failure&) {
        return {};
    }
}

Rgb barColour(double knots) {
    // Past the palette's last class the bars keep its darkest blue.
    return windColour(std::min(windClass(knots), WindClassCount - 1));
}

// A curve point's y is held in 16 bits; a value off that range has no point.
void addPoint(Curve& curve, Surface& surface, double x, const std::optional<double>& y) {
    if (!y) {
        return; // a Null bound beside a mean: no point, the curve joins across
    }
    if (!toInt16(*y)) {
        throw Failure(failure_number::Overflow, "Overflow");
    }
    curve.add(surface, x, *y);
}

void drawHorizontalGrid(Surface& surface, const MonthLayout& layout) {
    // None at i 0 and 25: the frame's bottom and top edges stand there.
    for (int i = 1; i <= 24; ++i) {
        const double y = roundHalfEven(layout.Lverticale.Y1 - layout.height() * i / 25);
        surface.Line(layout.Lhorizontale.X1 + 15, y, layout.Lhorizontale.X2 - 15, y, GridGrey);
    }
}

void drawVerticalGrid(Surface& surface, const MonthLayout& layout) {
    for (int d = 1; d <= MonthDays; ++d) {
        const ControlRect& label = layout.jour(d);
        const double x = label.Left + label.Width;
        surface.Line(x, layout.Lverticale.Y1, x, layout.Lverticale.Y2, GridGrey);
    }
}

// The column of a day: the left L and the width W of its label, and its centre x.
struct DayColumn {
    double L = 0;
    double W = 0;
    double x = 0;
};

DayColumn dayColumn(const MonthLayout& layout, int d) {
    const ControlRect& label = layout.jour(d);
    return {label.Left, label.Width, label.Left + label.Width / 2};
}

void drawMaximumBar(Surface& surface, const MonthRow& row, const DayColumn& column,
                    const MonthLayout& layout) {
    if (!row.brizemaxi) {
        return;
    }
    const double base = layout.Lhorizontale.Y1;
    surface.setFillColor(barColour(*row.brizemaxi));
    surface.Box(column.L + 30, base, column.L + 30 + (column.W - 75),
                base - barHeight(*row.brizemaxi, layout), layout.WindowBackground);
}

void drawMeanBar(Surface& surface, const MonthRow& row, const DayColumn& column,
                 const MonthLayout& layout) {
    if (!row.brizemoyen) {
        return;
    }
    const double base = layout.Lhorizontale.Y1;
    surface.setFillColor(barColour(*row.brizemoyen));
    // Outlined in the surface's text colour, over the maximum bar's lower part.
    surface.Box(column.L, base, column.L + (column.W - 15),
                base - barHeight(*row.brizemoyen, layout));
}

// A value of the row and the curve it goes on.
struct CurveValue {
    Curve& curve;
    const std::optional<double>& value;
};

// One step per point, each on the quantity's scale.
void addPoints(Steps& steps, Surface& surface, double x,
               double (*scale)(double, const MonthLayout&), const MonthLayout& layout,
               std::initializer_list<CurveValue> points) {
    for (const CurveValue& point : points) {
        steps.run([&] {
            const auto y = point.value ? std::optional(scale(*point.value, layout)) : std::nullopt;
            addPoint(point.curve, surface, x, y);
        });
    }
}

void drawArrow(Surface& surface, const MonthRow& row, double x, const MonthLayout& layout) {
    // A Null, or a text that is no number (an empty one too), has no arrow.
    const auto degrees = parseNumber(row.Orientation.value_or(""));
    const auto direction = degrees ? toInt16(*degrees) : std::nullopt;
    if (!direction) {
        return;
    }
    std::int16_t size = 0; // the default size
    DrawWindArrow(x, layout.Lhorizontale.Y2 + ArrowDrop, *direction, surface, size);
}

// One row's day: its text, its wind bars and curve points as the boxes say,
// and its arrow, each a step of its own.
void drawRow(Steps& steps, Surface& surface, const MonthRow& row, const MonthLayout& layout,
             const CurveToggles& toggles, MonthCurves& curves, MonthDrawing& drawing) {
    // A row that names no day of the month has no column to be drawn in.
    if (!row.day || *row.day < 1 || *row.day > MonthDays) {
        return;
    }
    const int d = *row.day;
    const DayColumn column = dayColumn(layout, d);
    steps.run([&] { drawing.DaySummary[static_cast<std::size_t>(d - 1)] = DaySummary(row); });
    if (toggles.wind) {
        steps.run([&] { drawMaximumBar(surface, row, column, layout); });
        steps.run([&] { drawMeanBar(surface, row, column, layout); });
    }
    if (toggles.pressure && row.pmoyen) {
        addPoints(
            steps, surface, column.x, pressureY, layout,
            {{curves.pmini, row.pmini}, {curves.pmaxi, row.pmaxi}, {curves.pmoyen, row.pmoyen}});
    }
    if (toggles.temperature && row.tempmoyen) {
        addPoints(steps, surface, column.x, temperatureY, layout,
                  {{curves.tempmini, row.tempmini},
                   {curves.tempmaxi, row.tempmaxi},
                   {curves.tempmoyen, row.tempmoyen}});
    }
    steps.run([&] { drawArrow(surface, row, column.x, layout); });
}

} // namespace

MonthCurves::MonthCurves()
    : pmini(PressureBoundLine, PressureBoundFill), pmaxi(PressureBoundLine, PressureBoundFill),
      pmoyen(PressureMeanLine, PressureMeanFill),
      tempmini(TemperatureBoundLine, TemperatureBoundFill),
      tempmaxi(TemperatureBoundLine, TemperatureBoundFill),
      tempmoyen(TemperatureMeanLine, TemperatureMeanFill) {}

MonthLayout::MonthLayout() {
    Lverticale = {0, 5000, 0, 0, FrameRed, 1};
    Lhorizontale = {0, 5000, 7440, 5000, FrameRed, 1};
    Line2 = {7440, 5000, 7440, 0, FrameRed, 1};
    Line3 = {0, 0, 7440, 0, FrameRed, 1};
    Line1[0] = {0, 2475, 7440, 2475, Rgb{128, 255, 255}, 3};
    Line1[1] = {0, 1560, 7440, 1560, Rgb{255, 255, 192}, 3};
    for (int d = 1; d <= MonthDays; ++d) {
        // Neighbours overlap by 15 twips; day 31 ends on the box's right edge.
        Jour[static_cast<std::size_t>(d - 1)] = {240.0 * (d - 1), 5280, 255, 255};
    }
    Shape1 = {0, 4980, 7455, 555};
    Bulletin = {60, 60, 2055, 2295};
}

double MonthLayout::height() const {
    return Lverticale.Y1 - Lverticale.Y2;
}

double barHeight(double knots, const MonthLayout& layout) {
    return knots * layout.height() / 50;
}

double pressureY(double hPa, const MonthLayout& layout) {
    return layout.Lverticale.Y1 - (hPa - 960) / 80 * layout.height();
}

double temperatureY(double degrees, const MonthLayout& layout) {
    return layout.Line1[0].Y1 - (degrees / 40 * layout.height()) / 2;
}

std::string DaySummary(const MonthRow& row) {
    constexpr std::string_view LineEnd = "\r\n";
    const std::string lines[] = {
        "Secteur " + sectorName(row.Orientation) + " °",
        "Moyen   " + wholeText(row.brizemoyen) + " Nds",
        "Maxi    " + plainText(row.brizemaxi) + " Nds à " + row.heuredepointe.value_or(""),
        "",
        "T° moy  " + wholeText(row.tempmoyen) + " °C",
        "T° maxi " + plainText(row.tempmaxi) + " °C",
        "T° mini " + plainText(row.tempmini) + " °C",
        "P  moy  " + wholeText(row.pmoyen) + " Hpa",
        "P  maxi " + plainText(row.pmaxi) + " Hpa",
        "P  mini " + plainText(row.pmini) + " Hpa",
    };
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += LineEnd;
    }
    return text;
}

MonthDrawing drawMonth(Surface& surface, const std::vector<MonthRow>& rows,
                       const MonthLayout& layout, const CurveToggles& toggles) {
    MonthDrawing drawing;
    Steps steps;
    steps.run([&] { surface.Cls(); });
    steps.run([&] { surface.setFillStyle(Surface::FillSolid); });
    steps.run([&] { drawHorizontalGrid(surface, layout); });
    steps.run([&] { drawVerticalGrid(surface, layout); });
    MonthCurves curves;
    for (const MonthRow& row : rows) {
        drawRow(steps, surface, row, layout, toggles, curves, drawing);
    }
    return drawing;
}
