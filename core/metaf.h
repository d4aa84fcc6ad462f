#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The decoded report. Every field stays empty or 0 unless a group sets it.
struct MetafRecord {
    std::string Station;
    std::string DateText; // dd/mm/yyyy: the report's day, the UTC clock's month and year
    std::string TimeText; // hh:mm, the report's own (UTC) time
    std::string DirectionText;
    std::int16_t Speed = 0; // knots, negative for a variable wind
    bool Variable = false;
    std::int16_t Sector1 = 0;
    std::int16_t Sector2 = 0;
    std::int16_t Gust = 0;
    std::string Visibility;
    std::string Weather;
    std::string Clouds;
    std::int16_t Temperature = 0; // °C
    std::int16_t Pressure = 0;    // hPa; 0 when the report had no readable pressure

    bool operator==(const MetafRecord&) const = default;
};

struct UtcDate {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
};

// Today's date by the computer's UTC clock.
UtcDate currentUtcDate();

// Never fails: whatever the line holds, a record comes back. An empty line
// decodes the built-in sample report. The date's month and year come from
// `today` (tests fix it); the second form reads the UTC clock.
MetafRecord DecodeMetaf(std::string_view line, UtcDate today);
MetafRecord DecodeMetaf(std::string_view line);
// The same, and whether the report's temperature group was read: a Temperature
// of 0 is then 0 °C, else the report had none (a missing group, or one such as //).
MetafRecord DecodeMetaf(std::string_view line, UtcDate today, bool& temperatureRead);
MetafRecord DecodeMetaf(std::string_view line, bool& temperatureRead);
