#pragma once

#include "platform/surface.h"

#include <array>
#include <cstdint>
#include <string>

// The 16-point name of a direction in degrees, long ("South West") or short ("SW").
// An empty degrees text reads as north and receives "0". A text that is not a
// number fails with TypeMismatch and is left as it was. A direction below -11.25
// or above 371.25 has no name: the result is the empty text.
std::string CompassPoint(std::string& degrees, bool shortName);

// "Force 0" to "Force 12"; a negative speed or one above 99 knots gives "Force 0".
std::string BeaufortForce(std::int16_t knots);

// The colours of the wind classes 0 to 10, light to dark blue. Shared by the
// windows; written by fillWindPalette when a window that reads it loads.
inline constexpr int WindClassCount = 11;
extern std::array<Rgb, WindClassCount> WindPalette;
void fillWindPalette();

// The class of a speed in knots: (speed - 1) / 5, halves to even, never below 0.
// 3.5 knots is class 0, 8.5 knots class 2. Classes above 10 are left to the
// reader: the graphs and the printed page hold them at 10.
int windClass(double knots);

// The palette colour of a class; a class outside 0 to 10 fails with SubscriptOutOfRange.
Rgb windColour(int windClass);

// An arrow through (x, y), 0.9 x size long, with a dot of radius 30 on the end
// the wind comes from (north at the top). A size below 1 draws the default size
// 140 and writes it back. A direction beyond about 16,000 degrees fails with
// Overflow before anything is drawn or written. Leaves the surface with
// DrawWidth 1, FillStyle solid and FillColor 150.
void DrawWindArrow(double x, double y, std::int16_t direction, Surface& surface,
                   std::int16_t& size);
