#include "platform/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>

namespace {

constexpr std::size_t MaxExactDigits = 15;

bool isTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

template <typename Int> std::optional<Int> toWhole(double value) {
    constexpr auto lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr auto hi = static_cast<double>(std::numeric_limits<Int>::max());
    // Whole numbers in range, the common case, need no rounding.
    if (value >= lo && value <= hi && value == static_cast<double>(static_cast<Int>(value))) {
        return static_cast<Int>(value);
    }
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = roundHalfEven(value);
    if (rounded < lo || rounded > hi) {
        return std::nullopt;
    }
    return static_cast<Int>(rounded);
}

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    // Plain digit strings, most of what the decoder reads, are exact in a double
    // up to 15 digits; this path spares them the trimming and from_chars.
    if (!text.empty() && text.size() <= MaxExactDigits) {
        std::int64_t whole = 0;
        std::size_t at = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            whole = whole * 10 + (text[at] - '0');
            ++at;
        }
        if (at == text.size()) {
            return static_cast<double>(whole);
        }
    }
    while (!text.empty() && isTrimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isTrimmed(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (const char c : text) {
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            seenDigit = true;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) {
        return std::nullopt;
    }
    // from_chars reads "5." and ".5" too, and rounds correctly, unlike summing digits.
    double value = 0.0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec == std::errc::result_out_of_range) {
        // Still a number, beyond a double: one too large is infinite, so that every
        // whole-number conversion of it fails; one too small (no digit above 0
        // before the point) is 0.
        const auto whole = text.substr(0, text.find('.'));
        value = whole.find_first_not_of('0') == std::string_view::npos
                    ? 0.0
                    : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

double roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5) {
        return floor + 1.0;
    }
    if (diff < 0.5) {
        return floor;
    }
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::optional<std::int16_t> toInt16(double value) {
    return toWhole<std::int16_t>(value);
}

std::optional<std::int16_t> toInt16(std::string_view text) {
    const auto number = parseNumber(text);
    return number ? toInt16(*number) : std::nullopt;
}

std::optional<std::int32_t> toInt32(double value) {
    return toWhole<std::int32_t>(value);
}

std::optional<std::int32_t> toInt32(std::string_view text) {
    const auto number = parseNumber(text);
    return number ? toInt32(*number) : std::nullopt;
}

std::string twoDigits(int value) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%02d", value);
    return text.data();
}
