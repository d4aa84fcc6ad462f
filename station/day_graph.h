#pragma once

#include "core/day_rows.h"
#include "platform/controls.h"
#include "platform/surface.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The day graph of the main window: its controls' design geometry, and the
// redraw of one airport's day as a function of the rows and that geometry.
// All positions are twips of the window's client area, y down.

inline constexpr int SlotCount = 48; // half hours of a day
inline constexpr int HourCount = 24;

enum class TextAlignment { Left, Right, Center };

struct FontLook {
    std::string Name;
    double Size = 8.25; // points
    bool Bold = false;
};

struct LabelControl {
    std::string Caption;
    ControlRect geometry;
    std::optional<Rgb> ForeColor; // none: the window's text colour
    FontLook Font;
    TextAlignment Alignment = TextAlignment::Left;
    bool Transparent = false;
    bool WordWrap = false;
};

// An opaque rectangle.
struct ShapeControl {
    ControlRect geometry;
    Rgb FillColor;
};

struct FrameControl {
    std::string Caption;
    ControlRect geometry;
    std::optional<Rgb> BackColor; // none: the window's
};

// The design values of the graph and its neighbours. A default-constructed
// layout is the design; the redraw reads the axis (MaxFKNT), the slot labels'
// Left and Width and the 0 °C line (Line1 member 0) from it.
struct DayLayout {
    DayLayout();

    double ClientWidth = 11715;
    double ClientHeight = 4515;

    LineControl MaxFKNT;                        // the axis: Y1 its bottom, Y2 its top
    std::array<ControlRect, SlotCount> FKNT;    // the slot labels, never visible
    std::array<LineControl, SlotCount> Vline;   // the right edge of each slot
    std::map<int, LineControl> Line1;           // members 0 to 8, 11 and 16; 0 is the 0 °C line
    LineControl Line1015;                       // hidden; moved to the 1015 hPa level at start
    std::array<ControlRect, HourCount> ICO;     // sky pictures, 16 x 16 pixels
    std::array<LabelControl, HourCount> Label8; // hour captions "00" to "23"
    std::map<int, LabelControl> Label9;         // scale captions
    std::map<int, LabelControl> Label10;

    // The floating panel; Shape1, Shape2, TXTtitre and TXTbulletin lie inside it,
    // their positions relative to it.
    FrameControl LeBulletin;
    ShapeControl Shape1; // title background
    ShapeControl Shape2; // body background
    LabelControl TXTtitre;
    LabelControl TXTbulletin;

    ControlRect ChoixDate; // drop-down list without typing, items not sorted
    FrameControl Frame4;   // around List1
    ControlRect List1;     // relative to Frame4
    std::string List1ToolTip;
    ControlRect Picture1; // the airport picture
};

// The keys of the nine sky pictures, in the image list's order. The last three
// are never chosen by the graph.
inline constexpr std::array<std::string_view, 9> SkyPictureKeys = {
    "SUN", "RAIN", "SUNCLOUD", "CLOUD", "STORM", "RAINSTORM", "FOG", "RAINBIG", "SNOW"};

// What a slot label holds once a row has been drawn in its slot.
struct SlotLabel {
    double Height = 0;
    double Top = 0;
    std::string Tag; // the row's raw report
    std::string ToolTipText;
};

struct DayDrawing {
    // No value: the slot received no row, its Tag is empty (its Top and Height
    // keep whatever they held).
    std::array<std::optional<SlotLabel>, SlotCount> FKNT;
    // The sky picture key of each hour; no value: no picture.
    std::array<std::optional<std::string>, HourCount> ICO;
    // The last row's text, also when its slot was skipped; empty for no rows.
    std::string TXTbulletin;
};

// 2 x hour + minute / 30 with halves to even: minutes 0 to 15 give the hour's
// first slot, 16 to 44 its second, 45 to 59 the next hour's first.
int slotOf(int hour, int minute);

// Scales of the graph, read from the layout's axis: 50 knots span it, 960 hPa
// lie at its bottom and 1040 at its top, 0 °C on the 0 °C line and +-40 °C half
// the axis height from it. The bar height is in single precision.
float barHeight(std::int16_t knots, const DayLayout& layout);
double pressureY(double hPa, const DayLayout& layout);
double temperatureY(double degrees, const DayLayout& layout);

// "13 Noeuds - Force 4 de South West - Pression 1015 hpa."
std::string slotToolTip(const DayRow& row);

// The sky picture of a row: its clouds, then its weather words, case ignored.
std::string skyIconKey(const DayRow& row);

// The several-line text of the floating panel for the day's last row.
std::string LastObservationText(const DayRow& row);

// Clears the surface and draws the day: a bar, an arrow, pressure and
// temperature points per row in slot order as given (later rows over earlier
// ones), and reports what the slot labels, the sky pictures and the panel hold.
DayDrawing drawDay(Surface& surface, const std::vector<DayRow>& rows, const DayLayout& layout);

// The airport picture: "Images/<IDA>.BMP" below the current folder. Only a code
// of letters and digits may name a file; any other (a separator or dots could
// reach outside Images/) gets the fallback picture.
inline constexpr std::string_view FallbackAirportPicture = "Images/METEO2.BMP";
std::string airportPicturePath(std::string_view ida);
bool isPlainStationCode(std::string_view ida);
