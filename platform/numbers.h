#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The numeric rules every layer shares: what reads as a number, and how it
// becomes a whole number (halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4).

// A number is an optional sign, then digits with at most one '.', at least one
// digit; leading and trailing blanks, tabs, CR and LF are ignored. No exponent.
// One too large for a double is still a number, an infinite one, so that every
// whole-number conversion of it fails.
std::optional<double> parseNumber(std::string_view text);

double roundHalfEven(double value);

// Conversions that fail (no value) outside the target's range.
std::optional<std::int16_t> toInt16(double value);
std::optional<std::int16_t> toInt16(std::string_view text);
std::optional<std::int32_t> toInt32(double value);
std::optional<std::int32_t> toInt32(std::string_view text);

// At least two digits, a leading zero for 0 to 9: "05", "12", the form of
// dates, times and day numbers in the system's texts.
std::string twoDigits(int value);
