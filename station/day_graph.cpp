/*
 * Turns the rows of one airport's day into a picture and into texts for the window's controls.
 * DayLayout's constructor supplies the design geometry; the scale functions read the axis and the
 * 0 °C line from whichever layout they are given, so moving the axis there moves bars and curves
 * together. drawDay takes the rows in order, finds the half-hour slot of each, paints bar, arrow
 * and curve points on the surface, and collects tooltips, sky picture keys and the panel text in
 * the DayDrawing it returns. Nothing is kept between two redraws.
 */
#include "station/day_graph.h"

#include "core/curve.h"
#include "core/wind.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/twips.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr Rgb AxisRed{255, 0, 0};
constexpr Rgb SlotEdgeGrey{192, 192, 192};
constexpr Rgb GridGrey{128, 128, 128};
constexpr Rgb FreezingPink{255, 128, 255};
constexpr Rgb PressureOlive{192, 192, 0};
constexpr Rgb KnotsNavy{0, 0, 128};
constexpr Rgb HpaOlive{128, 128, 0};
constexpr Rgb DegreesPurple{192, 0, 192};

// Twips, y growing downwards: the axis is 3662 - 1261 = 2401 high, and AxisBottom is the larger
// number. The scales subtract top from bottom and rely on that order.
constexpr double GraphLeft = 2341;
constexpr double GraphRight = 10983;
constexpr double AxisBottom = 3662;
constexpr double AxisTop = 1261;
constexpr double SkyPictureTwips = 16 * TwipsPerPixel;

const FontLook ScaleFont{"Arial Narrow", 8.25, false};
const FontLook DefaultFont{"MS Sans Serif", 8.25, false};

LineControl horizontalLine(double y, Rgb colour) {
    return {GraphLeft, y, GraphRight, y, colour, 1, true};
}

// Every scale caption is 255 high. The font is copied before Bold is set, so the shared ScaleFont
// stays as it is.
LabelControl scaleCaption(std::string caption, double left, double top, double width, Rgb colour,
                          TextAlignment alignment = TextAlignment::Right, bool bold = false) {
    LabelControl label;
    label.Caption = std::move(caption);
    label.geometry = {left, top, width, 255};
    label.ForeColor = colour;
    label.Font = ScaleFont;
    label.Font.Bold = bold;
    label.Alignment = alignment;
    label.Transparent = true;
    return label;
}

// Null gives an empty text, so a missing value leaves a gap in the sentence instead of reading as
// 0.
std::string numberText(const std::optional<std::int16_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

// The main window compares texts without regard to case.
bool containsIgnoringCase(std::string_view text, std::string_view word) {
    // The cast matters: std::tolower is undefined for a negative char, which accented bytes can
    // be.
    const auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// The long compass name of a copy of the text, so the row keeps its own value.
// A direction that is not a number ("///" of a report without wind) has no name.
std::string longCompassName(const std::optional<std::string>& degrees) {
    std::string copy = degrees.value_or("");
    try {
        return CompassPoint(copy, false);
    } catch (const Failure&) {
        return {};
    }
}

// Strips spaces only; tabs and line ends stay. A text of nothing but spaces must leave early, as
// substr would throw on npos.
std::string withoutOuterBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    // For "  rain " first is 2 and last is 5, so 5 - 2 + 1 = 4 characters are kept.
    return std::string(text.substr(first, last - first + 1));
}

// One pass, left to right, without overlap: three line ends become two.
std::string joinEmptyLines(const std::string& text) {
    constexpr std::string_view Twice = "\r\n\r\n";
    std::string joined;
    joined.reserve(text.size());
    std::size_t from = 0;
    for (;;) {
        const auto found = text.find(Twice, from);
        if (found == std::string::npos) {
            joined.append(text, from, std::string::npos);
            return joined;
        }
        joined.append(text, from, found - from);
        joined.append("\r\n");
        // Goes on behind both line ends, so the one just written is never paired with the next.
        // With three in a row, the first two become one and the third is copied by the final
        // append.
        from = found + Twice.size();
    }
}

void drawBar(Surface& surface, double left, double top, double width, float height,
             std::int16_t knots) {
    // Classes past the palette are held at 10, the outline's too.
    const int fillClass = std::min(windClass(knots), WindClassCount - 1);
    // The outline takes the colour one class above the fill, so class 3 is edged in the colour of
    // 4; in the top class both are the same.
    const int outlineClass = std::min(fillClass + 1, WindClassCount - 1);
    surface.setDrawWidth(1);
    surface.setFillColor(windColour(fillClass));
    // The corner lies 15 short of the full width and height. As drawDay sets top to the axis base
    // - height + 15, the lower edge falls on the axis base for every speed.
    surface.Box(left, top, static_cast<float>(left + width - 15),
                static_cast<float>(top) + height - 15, windColour(outlineClass));
}

void drawArrow(Surface& surface, double x, double y, const std::optional<std::string>& degrees) {
    // An empty direction is north, as its compass name says; a text that is no
    // number, or too large a direction, has no arrow.
    const auto direction = toInt16(degrees.value_or("").empty() ? "0" : *degrees);
    if (!direction) {
        return;
    }
    std::int16_t size = 0; // the default size
    try {
        DrawWindArrow(x, y, *direction, surface, size);
    } catch (const Failure&) {
        // Fails before drawing anything.
    }
}

} // namespace

DayLayout::DayLayout() {
    MaxFKNT = {GraphLeft, AxisBottom, GraphLeft, AxisTop, AxisRed, 1, true};
    for (int k = 0; k < SlotCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        // Labels are 195 wide but only 180 apart, so each overlaps the next by 15.
        FKNT[index] = {2340.0 + 180 * k, 3480, 195, 195};
        // The extra 1 and 2 spread a rounding remainder over the day, so that the last edge meets
        // the graph's right end: 2521 + 180 * 47 + 2 = 10983.
        const double x = 2521.0 + 180 * k + (k >= 41 ? 2 : k >= 19 ? 1 : 0);
        Vline[index] = {x, AxisBottom, x, AxisTop, SlotEdgeGrey, 1, true};
    }
    // Pairs of member number and height, from top to bottom; the numbers do not follow the
    // heights. The lines lie about 240 apart, which is 5 knots or 8 °C. Member 0, halfway down, is
    // the one temperatureY measures from.
    const std::pair<int, double> gridLines[] = {{16, 1261}, {1, 1501},  {2, 1741}, {3, 1981},
                                                {4, 2221},  {0, 2462},  {6, 2702}, {7, 2942},
                                                {8, 3182},  {11, 3422}, {5, 3662}};
    for (const auto& [member, y] : gridLines) {
        Line1[member] = horizontalLine(y, member == 0 ? FreezingPink : GridGrey);
    }
    Line1015 = horizontalLine(1981, PressureOlive);
    Line1015.BorderWidth = 2;
    Line1015.Visible = false;

    for (int h = 0; h < HourCount; ++h) {
        const auto index = static_cast<std::size_t>(h);
        // An hour is 360 wide, two slots, so its picture and caption start at the left edge of
        // slot 2 * h.
        ICO[index] = {2340.0 + 360 * h, 4080, SkyPictureTwips, SkyPictureTwips};
        auto& caption = Label8[index];
        caption.Caption = twoDigits(h);
        caption.geometry = {2340.0 + 360 * h, 3840, 300, 255};
        caption.Font = DefaultFont;
        caption.Alignment = TextAlignment::Center;
    }

    // Each caption's top lies about 120 above the line it names, which centres its 255 of height
    // on that line: "25 nds" at 2340 belongs to the line at 2462.
    Label9[0] = scaleCaption("50 nds", 10980, 1140, 495, KnotsNavy);
    Label10[1] = scaleCaption("25 nds", 10980, 2340, 495, KnotsNavy);
    Label10[0] = scaleCaption("0 nds", 11040, 3540, 435, KnotsNavy);
    Label10[2] = scaleCaption("1015 hpa", 11040, 1860, 735, HpaOlive, TextAlignment::Left, true);
    Label9[1] = scaleCaption("40 °", 2280, 1140, 435, DegreesPurple);
    Label9[6] = scaleCaption("32 °", 2340, 1380, 375, DegreesPurple);
    Label9[5] = scaleCaption("24 °", 2340, 1620, 375, DegreesPurple);
    Label9[4] = scaleCaption("16 °", 2340, 1860, 375, DegreesPurple);
    Label9[3] = scaleCaption("8 °", 2340, 2100, 375, DegreesPurple);
    Label9[2] = scaleCaption("0 °", 2340, 2340, 375, DegreesPurple);
    Label9[7] = scaleCaption("- 8 °", 2340, 2580, 375, DegreesPurple);
    Label9[8] = scaleCaption("- 16 °", 2340, 2820, 375, DegreesPurple);
    Label9[9] = scaleCaption("- 24°", 2280, 3075, 375, DegreesPurple);
    Label9[10] = scaleCaption("- 32 °", 2340, 3315, 375, DegreesPurple);

    LeBulletin = {"Prévisions :", {4320, 120, 3135, 1935}, Rgb{255, 255, 128}};
    Shape1 = {{75, 60, 3015, 315}, Rgb{255, 192, 128}};
    Shape2 = {{60, 420, 3015, 1455}, Rgb{255, 255, 192}};
    TXTtitre.Caption = "Last Observation";
    TXTtitre.geometry = {840, 120, 2895, 255};
    TXTtitre.ForeColor = Rgb{192, 0, 0};
    TXTtitre.Font = {"MS Sans Serif", 8.25, true};
    TXTtitre.Transparent = true;
    TXTbulletin.geometry = {120, 480, 2895, 1335};
    TXTbulletin.Font = DefaultFont;
    TXTbulletin.Transparent = true;
    TXTbulletin.WordWrap = true;

    ChoixDate = {900, 2880, 1275, 315};
    Frame4 = {"Aiarport", {0, 3120, 2235, 1455}, std::nullopt};
    List1 = {90, 240, 2052, 840};
    List1ToolTip = "Click pour voir le graphique - Double Click pour faire un relevé.";
    Picture1 = {8760, 120, 2250, 1050};
}

int slotOf(int hour, int minute) {
    // Halves go to the even number: 10:15 gives 20 + 0 = 20, while 10:45 gives 20 + 2 = 22. From
    // 23:45 the result is 48, one past the last slot, so callers must check it before indexing.
    return 2 * hour + static_cast<int>(roundHalfEven(minute / 30.0));
}

float barHeight(std::int16_t knots, const DayLayout& layout) {
    if (knots < 0) {
        return 0; // a variable wind is stored negative
    }
    const auto span = static_cast<float>(layout.MaxFKNT.Y1) - static_cast<float>(layout.MaxFKNT.Y2);
    // 25 knots give 25 * 2401 / 50 = 1200.5, half the axis. There is no upper limit: a speed above
    // 50 rises past the axis top.
    return static_cast<float>(knots) * span / 50.0f;
}

double pressureY(double hPa, const DayLayout& layout) {
    const double bottom = layout.MaxFKNT.Y1;
    // 1000 hPa is 40 / 80 of the way up: 3662 - 1200.5 = 2461.5. Values outside 960 to 1040 land
    // beyond the axis ends.
    return bottom - (hPa - 960) / 80 * (bottom - layout.MaxFKNT.Y2);
}

double temperatureY(double degrees, const DayLayout& layout) {
    // 20 °C lies 20 / 40 * 2401 / 2 = 600.25 above the 0 °C line, at 1861.75; frost goes below it.
    // at() throws if the layout has no member 0.
    return layout.Line1.at(0).Y1 - (degrees / 40 * (layout.MaxFKNT.Y1 - layout.MaxFKNT.Y2)) / 2;
}

std::string slotToolTip(const DayRow& row) {
    // A Null speed (neither writer leaves one) counts as 0 for its force.
    return numberText(row.forcenoeuds) + " Noeuds - " + BeaufortForce(row.forcenoeuds.value_or(0)) +
           " de " + longCompassName(row.orientationdegré) + " - Pression " +
           numberText(row.pression) + " hpa.";
}

std::string skyIconKey(const DayRow& row) {
    const std::string_view report = row.METAF ? std::string_view(*row.METAF) : std::string_view();
    std::string key;
    // The report is searched only when nuage holds text: with "SCT" in it the key is SUNCLOUD,
    // with neither word CLOUD. Without nuage the sky is SUN, whatever the report says.
    if (!row.nuage.value_or("").empty()) {
        key = containsIgnoringCase(report, "FEW") || containsIgnoringCase(report, "SCT")
                  ? "SUNCLOUD"
                  : "CLOUD";
    } else {
        key = "SUN";
    }
    const std::string_view weather = row.temps ? std::string_view(*row.temps) : std::string_view();
    // Later words win: rain with thunder is a storm.
    if (containsIgnoringCase(weather, "pluie")) {
        key = "RAIN";
    }
    if (containsIgnoringCase(weather, "orage")) {
        key = "STORM";
    }
    // Tested after the storm, so fog or mist replaces it: "orage, brume" gives FOG.
    if (containsIgnoringCase(weather, "brouillard")) {
        key = "FOG";
    }
    if (containsIgnoringCase(weather, "brume")) {
        key = "FOG";
    }
    return key;
}

std::string LastObservationText(const DayRow& row) {
    constexpr std::string_view LineEnd = "\r\n";
    std::string text = row.daterelevé.value_or("") + " " + row.heurerelevéText.value_or("");
    text += LineEnd;

    // A Null number fails every test.
    const auto below = [](const std::optional<std::int16_t>& value, int bound) {
        return value && *value < bound;
    };
    const auto above = [](const std::optional<std::int16_t>& value, int bound) {
        return value && *value > bound;
    };
    // A Null flag counts as a steady wind. For a variable one the speed is told only when stored
    // negative: -3 reads "less then 3 Knts".
    if (row.brizevariable.value_or(false)) {
        text += "Wind Variable";
        if (below(row.forcenoeuds, 0)) {
            // In int: -32768 has no 16-bit opposite.
            text += " less then " + std::to_string(-static_cast<int>(*row.forcenoeuds)) + " Knts";
        }
    } else {
        text += "Wind from " + longCompassName(row.orientationdegré) + " " +
                BeaufortForce(row.forcenoeuds.value_or(0));
        // A gust of 0 is left out like a Null one.
        if (above(row.forcerafale, 0)) {
            text += " avec rafale à " + BeaufortForce(*row.forcerafale);
        }
        if (above(row.secteur1, 0)) {
            text += " Shifting from " + longCompassName(numberText(row.secteur1)) + " to  " +
                    longCompassName(numberText(row.secteur2));
        }
    }

    text += LineEnd;
    text += row.visibilité.value_or("");
    text += LineEnd;
    text += withoutOuterBlanks(row.temps.value_or(""));
    text += LineEnd;
    text += "Temperature undercover " + numberText(row.température) + "° C.";
    text += LineEnd;
    text += "Pressure " + numberText(row.pression) + " hpa";
    // An empty visibility or weather text leaves line ends side by side. One missing text closes
    // up completely; with both missing, three line ends become two and one blank line remains.
    return joinEmptyLines(text);
}

DayDrawing drawDay(Surface& surface, const std::vector<DayRow>& rows, const DayLayout& layout) {
    DayDrawing drawing;
    surface.Cls();
    surface.setFillStyle(Surface::FillSolid);
    // Both curves live outside the loop, so each takes the points of the whole day, and start
    // afresh with every redraw.
    Curve pressure(Rgb{128, 128, 0}, Rgb{255, 255, 192});
    Curve temperature(Rgb{192, 0, 192}, Rgb{255, 192, 255});
    const double axisBottom = layout.MaxFKNT.Y1;

    for (const auto& row : rows) {
        if (!row.heurerelevé) {
            continue; // no time, no slot
        }
        const int hour = row.heurerelevé->hour;
        const int minute = row.heurerelevé->minute;
        const int slot = slotOf(hour, minute);
        // Has to come before the slot is used, since both FKNT arrays hold just SlotCount members.
        if (slot < 0 || slot >= SlotCount) {
            continue; // from 23:45 on
        }
        const auto& label = layout.FKNT[static_cast<std::size_t>(slot)];
        const std::int16_t knots = row.forcenoeuds.value_or(0);
        const float height = barHeight(knots, layout);
        // A calm bar is 15 high, just below the axis base.
        const float top = static_cast<float>(axisBottom) - height + 15;
        // A second row in the same slot replaces this label, but its bar is painted over the
        // earlier one, which is not erased.
        drawing.FKNT[static_cast<std::size_t>(slot)] =
            SlotLabel{height, top, row.METAF.value_or(""), slotToolTip(row)};

        drawBar(surface, label.Left, top, label.Width, height, knots);
        // Arrow and both curve points share this x, the middle of the label: 2340 + 195 / 2 =
        // 2437.5 for slot 0.
        const double centre = label.Left + label.Width / 2;
        // 120 below the axis base.
        drawArrow(surface, centre, static_cast<double>(top) + height + 105, row.orientationdegré);
        // A Null value adds no point, where 0 would throw the curve far off the scale.
        if (row.pression) {
            pressure.add(surface, centre, pressureY(*row.pression, layout));
        }
        if (row.température) {
            temperature.add(surface, centre, temperatureY(*row.température, layout));
        }
        // Only a report of the hour's first twenty minutes sets its sky.
        if (minute < 20 && hour >= 0 && hour < HourCount) {
            drawing.ICO[static_cast<std::size_t>(hour)] = skyIconKey(row);
        }
    }

    // back() is undefined on an empty vector; without rows the panel text stays empty.
    if (!rows.empty()) {
        drawing.TXTbulletin = LastObservationText(rows.back());
    }
    return drawing;
}

// Only joins the text, "LFPG" giving "Images/LFPG.BMP"; whether a code may name a file is for
// isPlainStationCode to answer.
std::string airportPicturePath(std::string_view ida) {
    return "Images/" + std::string(ida) + ".BMP";
}

bool isPlainStationCode(std::string_view ida) {
    // The empty code needs its own test, because all_of is true for an empty range. Length is not
    // checked here.
    return !ida.empty() && std::all_of(ida.begin(), ida.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
}
