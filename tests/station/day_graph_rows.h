#pragma once

#include "core/day_rows.h"

// Rows and places of the day graph at its design geometry, for its tests.
namespace day_graph_rows {

// The left edge and the centre of a half-hour slot, twips of the window.
double slotLeft(int slot);
double slotCentre(int slot);

// A received report of 16 December 2003; each test changes what it is about.
DayRow rowAt(int hour, int minute);

} // namespace day_graph_rows
