#pragma once

#include "core/curve.h"
#include "core/month_rows.h"
#include "platform/controls.h"
#include "platform/surface.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The monthly chart: one airport's month from the saved query, one row per
// observed day, drawn on any surface (the statistics window's picture box, the
// printed page, a test's recording). Positions are twips of the chart's own
// surface, origin at its top-left corner, y down.

inline constexpr int MonthDays = 31;

// What the chart reads of the picture box and its controls. A default-constructed
// layout is the design.
struct MonthLayout {
    MonthLayout();

    LineControl Lverticale; // Y1 the 0-knot level, Y2 the 50-knot level
    LineControl
        Lhorizontale;  // X1, X2 the chart's ends; Y1 the bars' base, Y2 the arrows' reference
    LineControl Line2; // right edge
    LineControl Line3; // top edge
    std::array<LineControl, 2> Line1;        // 0: the 0 °C line, 1: the 1015 hPa line
    std::array<ControlRect, MonthDays> Jour; // the day labels, day d at d - 1
    ControlRect Shape1;                      // the strip of day labels and arrows
    ControlRect Bulletin;                    // the day panel

    // Outline of the maximum bars: the system's window-background colour.
    Rgb WindowBackground{255, 255, 255};

    const ControlRect& jour(int day) const { return Jour.at(static_cast<std::size_t>(day - 1)); }
    // Lverticale.Y1 - Lverticale.Y2.
    double height() const;
};

// The curve boxes: CheckCourbe(1) pressure, (2) temperature, (3) wind bars.
struct CurveToggles {
    bool pressure = true;
    bool temperature = true;
    bool wind = true;
};

// The six curves of a month, in the colours of the chart and of the printed
// page. Each day adds its points in this order, so a later circle covers an
// earlier one.
struct MonthCurves {
    MonthCurves();

    Curve pmini;
    Curve pmaxi;
    Curve pmoyen;
    Curve tempmini;
    Curve tempmaxi;
    Curve tempmoyen;
};

struct MonthDrawing {
    // The text of each day that has a row; no value: the query gave no row for it.
    std::array<std::optional<std::string>, MonthDays> DaySummary;
};

// The ten CR LF-ended lines of a day's panel text.
std::string DaySummary(const MonthRow& row);

// Scales of the chart: 50 knots span its height, 960 hPa lie on its bottom edge
// and 1040 on its top edge, 0 °C on the 0 °C line and 40 °C half the height above.
double barHeight(double knots, const MonthLayout& layout);
double pressureY(double hPa, const MonthLayout& layout);
double temperatureY(double degrees, const MonthLayout& layout);

// Clears the surface, draws the grid and then each row in the order given: its
// wind bars and curve points (as the toggles say) and its wind arrow. A step
// that fails is skipped and the drawing goes on.
MonthDrawing drawMonth(Surface& surface, const std::vector<MonthRow>& rows,
                       const MonthLayout& layout, const CurveToggles& toggles);
