#pragma once

#include "core/metaf.h"

#include <cstdint>
#include <string>

// The hover panel of the day graph: which half-hour column lies under the
// pointer, and the report of that column decoded again as the panel shows it.

// The column under a pointer at x (twips of the window): the whole number of
// slot pitches from the axis, rounded down, so x just left of the axis gives -1.
// axisX1 is the left edge of slot 0, slotLabelWidth the width of a slot label,
// whose pitch is 15 less. A pointer too far out for a 16-bit number gives the
// nearest 16-bit number, which lies outside the slots all the same.
std::int16_t hoverSlotAt(double x, double axisX1, double slotLabelWidth);

// "Weather at:" directly followed by the report's time.
std::string hoverTitle(const MetafRecord& report);

// The panel's body, every line ending with CR LF: the wind (with its gust when
// there is one), the variable sector, visibility, clouds, weather, pressure and
// temperature. Taken by value: an empty direction becomes "0" in the copy and
// reads as north. A direction that is no number gets no name.
std::string hoverText(MetafRecord report);
