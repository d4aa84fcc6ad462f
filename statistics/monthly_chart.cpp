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

} // namespace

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
    const double H = layout.height();
    const double base = layout.Lhorizontale.Y1;

    steps.run([&] { surface.Cls(); });
    steps.run([&] { surface.setFillStyle(Surface::FillSolid); });
    steps.run([&] {
        // None at i 0 and 25: the frame's bottom and top edges stand there.
        for (int i = 1; i <= 24; ++i) {
            const double y = roundHalfEven(layout.Lverticale.Y1 - H * i / 25);
            surface.Line(layout.Lhorizontale.X1 + 15, y, layout.Lhorizontale.X2 - 15, y, GridGrey);
        }
    });
    steps.run([&] {
        for (int d = 1; d <= MonthDays; ++d) {
            const ControlRect& label = layout.jour(d);
            const double x = label.Left + label.Width;
            surface.Line(x, layout.Lverticale.Y1, x, layout.Lverticale.Y2, GridGrey);
        }
    });

    // pmini, pmaxi, pmoyen, tempmini, tempmaxi, tempmoyen: later circles cover earlier ones.
    Curve pmini(PressureBoundLine, PressureBoundFill);
    Curve pmaxi(PressureBoundLine, PressureBoundFill);
    Curve pmoyen(PressureMeanLine, PressureMeanFill);
    Curve tempmini(TemperatureBoundLine, TemperatureBoundFill);
    Curve tempmaxi(TemperatureBoundLine, TemperatureBoundFill);
    Curve tempmoyen(TemperatureMeanLine, TemperatureMeanFill);

    for (const MonthRow& row : rows) {
        // A row that names no day of the month has no column to be drawn in.
        if (!row.day || *row.day < 1 || *row.day > MonthDays) {
            continue;
        }
        const int d = *row.day;
        const ControlRect& label = layout.jour(d);
        const double L = label.Left;
        const double W = label.Width;
        const double x = L + W / 2;

        steps.run([&] { drawing.DaySummary[static_cast<std::size_t>(d - 1)] = DaySummary(row); });

        if (toggles.wind) {
            steps.run([&] {
                if (row.brizemaxi) {
                    surface.setFillColor(barColour(*row.brizemaxi));
                    surface.Box(L + 30, base, L + 30 + (W - 75),
                                base - barHeight(*row.brizemaxi, layout), layout.WindowBackground);
                }
            });
            steps.run([&] {
                if (row.brizemoyen) {
                    surface.setFillColor(barColour(*row.brizemoyen));
                    // Outlined in the surface's text colour, over the maximum bar's lower part.
                    surface.Box(L, base, L + (W - 15), base - barHeight(*row.brizemoyen, layout));
                }
            });
        }
        if (toggles.pressure && row.pmoyen) {
            const auto y = [&](const std::optional<double>& v) -> std::optional<double> {
                return v ? std::optional(pressureY(*v, layout)) : std::nullopt;
            };
            steps.run([&] { addPoint(pmini, surface, x, y(row.pmini)); });
            steps.run([&] { addPoint(pmaxi, surface, x, y(row.pmaxi)); });
            steps.run([&] { addPoint(pmoyen, surface, x, y(row.pmoyen)); });
        }
        if (toggles.temperature && row.tempmoyen) {
            const auto y = [&](const std::optional<double>& v) -> std::optional<double> {
                return v ? std::optional(temperatureY(*v, layout)) : std::nullopt;
            };
            steps.run([&] { addPoint(tempmini, surface, x, y(row.tempmini)); });
            steps.run([&] { addPoint(tempmaxi, surface, x, y(row.tempmaxi)); });
            steps.run([&] { addPoint(tempmoyen, surface, x, y(row.tempmoyen)); });
        }
        steps.run([&] {
            // A Null, or a text that is no number (an empty one too), has no arrow.
            const auto degrees = parseNumber(row.Orientation.value_or(""));
            const auto direction = degrees ? toInt16(*degrees) : std::nullopt;
            if (!direction) {
                return;
            }
            std::int16_t size = 0; // the default size
            DrawWindArrow(x, layout.Lhorizontale.Y2 + ArrowDrop, *direction, surface, size);
        });
    }
    return drawing;
}
