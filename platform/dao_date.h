#pragma once

// The calendar date and the time of day a field may hold.
namespace dao {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const Date&) const = default;
};

struct Time {
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const Time&) const = default;
};

} // namespace dao
