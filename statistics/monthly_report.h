#pragma once

#include "statistics/monthly_chart.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The printed month: the chart's data laid out on one page from the page's own
// measures, in twips of the printable area.

// What the page offers, whole twips: the physical page (its width only centres
// the title) and the printable width.
struct PageSize {
    double Width = 0;
    double Height = 0;
    double ScaleWidth = 0;
};

// The chart's place on the page, from the measures of "99 Nds " (TW, TH) in the
// printer's starting font: the upper half of the page, with a column of scale
// labels at its left. Each value is rounded half to even and held in 16 bits; a
// page that leaves that range fails with Overflow.
struct ReportPage {
    std::int16_t ChartLeft = 0;
    std::int16_t ChartBottom = 0;
    std::int16_t ChartHeight = 0;
    std::int16_t ChartWidth = 0;
};
ReportPage reportPage(double TW, double TH, const PageSize& size);

// "Relevé Météo <month> <year> : <airport item as listed>".
std::string reportTitle(std::string_view month, std::string_view year, std::string_view airport);

// The peak hour as "hh:mm" from the query's time text ("14:30:00"); a text that
// is no time fails with TypeMismatch.
std::string peakHourText(std::string_view time);

// Draws the page: knot grid and labels, the 25-knot and 1015 hPa lines, the day
// columns and numbers, then each row in the order given (wind bars with the peak
// hour, curve points, wind arrow), and the title under the last drawing; a wind
// above class 10 is drawn in the colour of class 10. The first failure stops the
// page and reaches the caller, which cancels the job: a Null where a value is
// used, a direction that is no number or a value off the 16-bit range.
void printMonthReport(Surface& printer, const PageSize& size, const std::vector<MonthRow>& rows,
                      const CurveToggles& toggles, std::string_view title,
                      Rgb windowBackground = Rgb{255, 255, 255});
