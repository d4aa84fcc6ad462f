/*
 * Prints a month's chart on a page surface. The geometry is measured once, then the grid, the 1015
 * line and the day columns are laid down, each row adds its bars, curve points and arrow on top,
 * and the title comes last. The steps share the surface's current position, font size and draw
 * width, so their order matters: the title's place depends on what was printed just before it. A
 * missing or unusable value throws Failure, which nothing here catches, so the rows after it and
 * the title are not printed.
 */
#include "statistics/monthly_report.h"

#include "core/curve.h"
#include "core/wind.h"
#include "platform/failure.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr Rgb GridGrey{224, 224, 224};
constexpr Rgb Black{0, 0, 0};
constexpr Rgb ZeroDegreePink{255, 192, 255};
constexpr Rgb Olive{128, 128, 0};

constexpr std::string_view MeasureText = "99 Nds ";
constexpr double ArrowDrop = 300; // below the chart's bottom edge
constexpr std::int16_t ArrowSize = 200;
constexpr double PeakHourPoints = 6;
constexpr double LabelPoints = 8;

// The range check comes after the rounding, so 32767.4 still fits while 33000 throws.
std::int16_t whole16(double value) {
    const auto result = toInt16(roundHalfEven(value));
    if (!result) {
        throw Failure(failure_number::Overflow, "Overflow");
    }
    return *result;
}

// Returns a reference into the row's own optional, valid as long as the row is.
template <typename T> const T& present(const std::optional<T>& value) {
    if (!value) {
        throw Failure(failure_number::InvalidUseOfNull, "Invalid use of Null");
    }
    return *value;
}

// A storm past class 10 takes the darkest colour, as on the screen's charts.
Rgb classColour(double knots) {
    return windColour(std::min(windClass(knots), WindClassCount - 1));
}

std::string roundedKnots(double knots) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f nds", roundHalfEven(knots));
    return text;
}

// The chart on the page, measured once from "99 Nds " in the starting font.
struct PageChart {
    // Keeps a reference, so the surface must outlive the chart. TW and TH stay those of the
    // starting font, even after the bars change the font size.
    PageChart(Surface& surface, const PageSize& size)
        : printer(surface), TW(surface.TextWidth(MeasureText)),
          TH(surface.TextHeight(MeasureText)) {
        const ReportPage page = reportPage(TW, TH, size);
        left = page.ChartLeft;
        bottom = page.ChartBottom;
        height = page.ChartHeight;
        width = page.ChartWidth;
    }

    double right() const { return left + width; }
    // Days count from 1: with a width of 9300 each column is 300 wide, day 1 starts at the left
    // edge and day 31 at left + 9000.
    double columnLeft(int d) const { return left + (d - 1) * width / MonthDays; }
    // Not clamped: 1000 hPa lies at mid-height, and a value outside 960 to 1040 lands outside the
    // chart.
    double pressureY(double hPa) const { return bottom - (hPa - 960) / 80 * height; }
    // 0 °C is at mid-height, 40 °C on the top edge and -40 °C on the bottom edge.
    double temperatureY(double degrees) const {
        return (bottom - height / 2) - degrees / 40 * height / 2;
    }

    Surface& printer;
    double TW;
    double TH;
    double left = 0;
    double bottom = 0;
    double height = 0;
    double width = 0;
};

void printKnotGrid(const PageChart& chart) {
    Surface& printer = chart.printer;
    // Runs from the top edge down, 2.5 knots a line: i 0 is 50 knots, i 20 is 0.
    for (int i = 0; i <= 20; ++i) {
        const double y = chart.bottom - chart.height + i * chart.height / 20;
        printer.Line(chart.left, y, chart.right(), y, GridGrey);
        if (i == 10) {
            // The 25-knot line is the 0 °C level.
            printer.setDrawWidth(5);
            printer.Line(chart.left, y, chart.right(), y, ZeroDegreePink);
            printer.setDrawWidth(1);
        }
        // Comes after the pink line, so at i 10 a thin black line runs along the middle of the
        // thick one.
        if (i % 5 == 0) {
            printer.Line(chart.left, y, chart.right(), y, Black);
        }
        // ChartLeft is TW + 50, so the labels start about 50 from the page's left and end before
        // the chart.
        printer.setCurrentX(chart.left - chart.TW);
        printer.setCurrentY(y - chart.TH / 2);
        // The half knots are rounded to even: 47.5 prints as 48 and 42.5 as 42.
        printer.Print(roundedKnots(50 - 2.5 * i));
    }
}

void print1015Line(const PageChart& chart) {
    Surface& printer = chart.printer;
    printer.setDrawWidth(5);
    // 1015 hPa is 55 above the 960 of the bottom edge, on a scale of 80.
    const double y1015 = chart.bottom - 55.0 / 80 * chart.height;
    printer.Line(chart.left, y1015, chart.right(), y1015, Olive);
    printer.setDrawWidth(1);
}

void printDayColumns(const PageChart& chart) {
    Surface& printer = chart.printer;
    double afterDayNumbers = 0;
    // 31 columns need 32 lines, so the last pass draws the right edge and prints no number.
    for (int d = 0; d <= MonthDays; ++d) {
        const double x = chart.left + d * chart.width / MonthDays;
        printer.Line(x, chart.bottom, x, chart.bottom - chart.height, GridGrey);
        if (d == 0 || d == MonthDays) {
            printer.Line(x, chart.bottom, x, chart.bottom - chart.height, Black);
        }
        if (d < MonthDays) {
            const std::string number = twoDigits(d + 1);
            // A 62nd of the width is half a column, which centres the number under its day.
            printer.setCurrentX(x + chart.width / 62 - printer.TextWidth(number) / 2);
            printer.setCurrentY(chart.bottom);
            printer.Print(number);
            afterDayNumbers = printer.CurrentY();
        }
    }
    // The last column line ends on the chart's top edge; a month without rows
    // puts its title under the day numbers, not over the chart.
    printer.setCurrentX(0);
    printer.setCurrentY(afterDayNumbers);
}

// The maximum bar with its peak hour above it, then the mean bar over its lower part.
void printWindBars(const PageChart& chart, const MonthRow& row, double columnLeft,
                   double columnRight, Rgb windowBackground) {
    Surface& printer = chart.printer;
    const double centre = (columnLeft + columnRight) / 2;
    // Set before the peak hour is measured, since its width and height depend on the font.
    printer.setFontSize(PeakHourPoints);
    const double maxi = present(row.brizemaxi);
    printer.setFillColor(classColour(maxi));
    const double maxiTop = chart.bottom - maxi * chart.height / 50;
    // Inset by 30 on each side, so the full-width mean bar drawn later hides its lower part
    // completely. 25 knots reach half the chart's height.
    printer.Box(columnLeft + 30, chart.bottom, columnRight - 30, maxiTop, windowBackground);
    const std::string peak = peakHourText(present(row.heuredepointe));
    // Centred 3 twips above the bar.
    printer.setCurrentX(centre - printer.TextWidth(peak) / 2);
    printer.setCurrentY(maxiTop - printer.TextHeight(peak) - 3);
    printer.Print(peak);
    const double moyen = present(row.brizemoyen);
    printer.setFillColor(classColour(moyen));
    printer.Box(columnLeft, chart.bottom, columnRight, chart.bottom - moyen * chart.height / 50,
                Black);
    printer.setFontSize(LabelPoints);
}

// The point sits on y held in 16 bits; the segment to it ends at the exact y.
void addPoint(const PageChart& chart, Curve& curve, double x, double y) {
    // Called for its range check alone: a y beyond 16 bits throws before the curve gets the point.
    whole16(y);
    curve.add(chart.printer, x, y);
}

void printArrow(const PageChart& chart, const MonthRow& row, double centre) {
    const auto degrees = parseNumber(present(row.Orientation));
    if (!degrees) {
        throw Failure(failure_number::TypeMismatch, "Type mismatch");
    }
    // A fresh variable for each row, so each arrow starts from ArrowSize.
    std::int16_t arrowSize = ArrowSize;
    DrawWindArrow(centre, chart.bottom + ArrowDrop, whole16(*degrees), chart.printer, arrowSize);
}

void printRow(const PageChart& chart, const MonthRow& row, const CurveToggles& toggles,
              MonthCurves& curves, Rgb windowBackground) {
    const int d = present(row.day);
    if (d < 1 || d > MonthDays) {
        throw Failure(failure_number::SubscriptOutOfRange, "Subscript out of range");
    }
    const double columnLeft = chart.columnLeft(d);
    // The same formula as the next day's left edge, so neighbouring columns meet without a gap.
    const double columnRight = chart.left + d * chart.width / MonthDays;
    const double centre = (columnLeft + columnRight) / 2;

    if (toggles.wind) {
        printWindBars(chart, row, columnLeft, columnRight, windowBackground);
    }
    // The mean decides: without it the day adds no pressure point, and with it both bounds must be
    // present or the row fails. The mean goes last, over the bounds.
    if (toggles.pressure && row.pmoyen) {
        addPoint(chart, curves.pmini, centre, chart.pressureY(present(row.pmini)));
        addPoint(chart, curves.pmaxi, centre, chart.pressureY(present(row.pmaxi)));
        addPoint(chart, curves.pmoyen, centre, chart.pressureY(*row.pmoyen));
    }
    if (toggles.temperature && row.tempmoyen) {
        addPoint(chart, curves.tempmini, centre, chart.temperatureY(present(row.tempmini)));
        addPoint(chart, curves.tempmaxi, centre, chart.temperatureY(present(row.tempmaxi)));
        addPoint(chart, curves.tempmoyen, centre, chart.temperatureY(*row.tempmoyen));
    }
    // Last in the row, because the title is placed from the position the final arrow leaves.
    printArrow(chart, row, centre);
}

// Under where the last drawing left the position: the last arrow's dot, or
// the line under the day numbers; centred on the physical page.
void printTitle(const PageChart& chart, const PageSize& size, std::string_view title) {
    Surface& printer = chart.printer;
    // Measured in the font now in force: LabelPoints once a row has printed its wind bars,
    // otherwise the starting font.
    printer.setCurrentX(size.Width / 2 - printer.TextWidth(title) / 2);
    printer.setCurrentY(printer.CurrentY() + 200);
    printer.Print(title);
}

} // namespace

// Later sizes build on the rounded ones. With TW 700, TH 200, Height 16000 and ScaleWidth 11000,
// the left is 750, the bottom 8200, the height 7950 and the width 10200, so the chart's top is at
// 250 and its right edge at 10950.
ReportPage reportPage(double TW, double TH, const PageSize& size) {
    ReportPage page;
    page.ChartLeft = whole16(TW + 50);
    page.ChartBottom = whole16(TH + size.Height / 2);
    page.ChartHeight = whole16((page.ChartBottom - 50) - TH);
    page.ChartWidth = whole16((size.ScaleWidth - 100) - TW);
    return page;
}

std::string reportTitle(std::string_view month, std::string_view year, std::string_view airport) {
    std::string title = "Relevé Météo ";
    title += month;
    title += ' ';
    title += year;
    title += " : ";
    title += airport;
    return title;
}

std::string peakHourText(std::string_view time) {
    // h or hh, ':', mm, and seconds that are not shown.
    int hour = 0;
    int minute = 0;
    std::size_t at = 0;
    // Reads up to most digits and moves at past them; fewer than least makes the text invalid.
    // "123:00" fails because the hour stops after "12" and the next character is no ':'.
    const auto digits = [&](int& value, std::size_t least, std::size_t most) {
        std::size_t count = 0;
        value = 0;
        while (at < time.size() && count < most &&
               std::isdigit(static_cast<unsigned char>(time[at])) != 0) {
            value = value * 10 + (time[at] - '0');
            ++at;
            ++count;
        }
        return count >= least;
    };
    // The bound on at is tested before the character is read, so a text that ends after the hour
    // fails without reading past its end.
    bool valid = digits(hour, 1, 2) && at < time.size() && time[at++] == ':' &&
                 digits(minute, 2, 2) && hour < 24 && minute < 60;
    // A text may end after the minutes. Anything more must be ':' and exactly two digits:
    // "14:30:59" passes, "14:30:5" and "14:30 " do not.
    if (valid && at < time.size()) {
        int second = 0;
        valid = time[at++] == ':' && digits(second, 2, 2) && second < 60 && at == time.size();
    }
    if (!valid) {
        throw Failure(failure_number::TypeMismatch, "Type mismatch");
    }
    return twoDigits(hour) + ":" + twoDigits(minute);
}

void printMonthReport(Surface& printer, const PageSize& size, const std::vector<MonthRow>& rows,
                      const CurveToggles& toggles, std::string_view title, Rgb windowBackground) {
    // Must come before any font change, as the whole layout rests on this one measurement.
    const PageChart chart(printer, size);
    printer.setFillStyle(Surface::FillSolid);
    printKnotGrid(chart);
    print1015Line(chart);
    printDayColumns(chart);
    // One set for the whole month, so each curve carries on from row to row in the order the rows
    // are given.
    MonthCurves curves;
    for (const MonthRow& row : rows) {
        printRow(chart, row, toggles, curves, windowBackground);
    }
    printTitle(chart, size, title);
}
