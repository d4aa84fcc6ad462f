/*
 * Converts a dynamically typed value to what a column's declared type needs, and reads such a
 * value as text, number, flag, date or time. convertForColumn picks the rule by the declared type
 * and relies on the Value readers and on the date and time parsers of dao::sql. The readers answer
 * with an empty optional when a value has no such reading, and convertForColumn turns that into a
 * ConversionFailed failure naming the field.
 */
#include "platform/dao_value.h"

#include "platform/dao_failure.h"
#include "platform/dao_sql.h"
#include "platform/failure.h"
#include "platform/numbers.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <system_error>

namespace dao {

using namespace failure_number;

namespace {

// Must not return: after a failed DATE or TIME conversion, control would otherwise run on to the
// last line of convertForColumn and hand back the unconverted value. Only texts are shown in
// quotes, so '12' and 12 can be told apart in the message.
[[noreturn]] void conversionFailure(const Value& value, std::string_view field,
                                    std::string_view declared) {
    const std::string shown =
        value.kind() == Value::Kind::Text ? "'" + value.text() + "'" : value.text();
    throw Failure(ConversionFailed, "Data type conversion error: " + shown +
                                        " cannot be stored in field '" + std::string(field) +
                                        "' (" + std::string(declared) + ").");
}

// Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3. With %g an exponent
// appears from 1e15 upwards and below 0.0001; then the value is written again, so 1e-05 becomes
// 0.00001.
std::string formatFloating(double value) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.15g", value);
    std::string text = buffer.data();
    if (text.find_first_of("eE") == std::string::npos) {
        return text;
    }
    // Very large or small: plain decimals, no exponent.
    std::array<char, 400> wide{};
    // to_chars adds no terminating zero, so the end comes from result.ptr. The 400 characters
    // suffice for any finite double: the largest has 309 digits, the smallest need a little over
    // 320 decimals.
    const auto result =
        std::to_chars(wide.data(), wide.data() + wide.size(), value, std::chars_format::fixed);
    return std::string(wide.data(), result.ptr);
}

} // namespace

// Null passes for any declared type. The type names are compared exactly, case included, and a
// type not listed here lets the value through unchanged.
Value convertForColumn(const Value& value, std::string_view field, std::string_view declared) {
    using Kind = Value::Kind;
    if (value.isNull()) {
        return value;
    }
    const Kind kind = value.kind();
    if (declared == "DATE") {
        if (kind == Kind::Date) {
            return value;
        }
        if (kind == Kind::Text) {
            // Text is read day first, so "2/12/03" is stored as 2 December 2003, whereas a #...#
            // literal in SQL is read month first.
            if (const auto date = sql::parseDayFirstDate(value.text())) {
                return Value(*date);
            }
        }
        conversionFailure(value, field, declared);
    }
    if (declared == "TIME") {
        if (kind == Kind::Time) {
            return value;
        }
        if (kind == Kind::Text) {
            if (const auto time = sql::parseTime(value.text())) {
                return Value(*time);
            }
        }
        conversionFailure(value, field, declared);
    }
    if (declared == "SMALLINT" || declared == "INTEGER") {
        // Both widths end in one whole value. Numeric text is accepted through number(), but a
        // Boolean has no number there and so fails for these columns.
        std::optional<std::int64_t> whole;
        if (declared == "SMALLINT") {
            if (const auto small = value.toInt16()) {
                whole = *small;
            }
        } else if (const auto large = value.toInt32()) {
            whole = *large;
        }
        if (whole) {
            return Value(*whole);
        }
        conversionFailure(value, field, declared);
    }
    if (declared == "BOOLEAN") {
        if (const auto flag = value.boolean()) {
            return Value(*flag);
        }
        conversionFailure(value, field, declared);
    }
    if (declared == "TEXT") {
        return Value(value.text());
    }
    return value;
}

template <typename T> std::optional<T> Value::held() const {
    if (const T* value = std::get_if<T>(&m_value)) {
        return *value;
    }
    return std::nullopt;
}

// The variant's index is used directly as the Kind, so the enumerators must stand in the same
// order as the variant's alternatives. If they drift apart, the std::get calls below throw.
Value::Kind Value::kind() const {
    return static_cast<Kind>(m_value.index());
}

std::string Value::text() const {
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Boolean:
        return std::get<bool>(m_value) ? "True" : "False";
    case Kind::Whole:
        return std::to_string(std::get<std::int64_t>(m_value));
    case Kind::Floating:
        return formatFloating(std::get<double>(m_value));
    case Kind::Text:
        return std::get<std::string>(m_value);
    case Kind::Date: {
        const auto& date = std::get<dao::Date>(m_value);
        // Day first with a four-digit year, a form parseDayFirstDate reads back to the same date.
        std::array<char, 32> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "%02d/%02d/%04d", date.day, date.month,
                      date.year);
        return buffer.data();
    }
    case Kind::Time:
        return sql::storedText(std::get<dao::Time>(m_value));
    }
    return {};
}

// Booleans, dates, times and Null have no number. Text counts only if parseNumber accepts it.
std::optional<double> Value::number() const {
    switch (kind()) {
    case Kind::Whole:
        return static_cast<double>(std::get<std::int64_t>(m_value));
    case Kind::Floating:
        return std::get<double>(m_value);
    case Kind::Text:
        return parseNumber(std::get<std::string>(m_value));
    default:
        return std::nullopt;
    }
}

// Gives the stored whole number without converting: the text "12" has a number() but no whole().
std::optional<std::int64_t> Value::whole() const {
    return held<std::int64_t>();
}

std::optional<std::int16_t> Value::toInt16() const {
    const auto value = number();
    // The leading :: reaches the free function; without it the name would find this member, which
    // takes no argument.
    return value ? ::toInt16(*value) : std::nullopt;
}

std::optional<std::int32_t> Value::toInt32() const {
    const auto value = number();
    return value ? ::toInt32(*value) : std::nullopt;
}

std::optional<bool> Value::boolean() const {
    switch (kind()) {
    case Kind::Boolean:
        return std::get<bool>(m_value);
    case Kind::Whole:
    case Kind::Floating:
        // number() has a value for both of these kinds, so it is read without a test. Any number
        // but zero is true, -1 as well as 1.
        return *number() != 0.0;
    case Kind::Text:
        // Case doesn't matter, but only these two words count: the text "1" gives nothing,
        // although the number 1 is true.
        if (sql::sameName(std::get<std::string>(m_value), "True")) {
            return true;
        }
        if (sql::sameName(std::get<std::string>(m_value), "False")) {
            return false;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<dao::Date> Value::date() const {
    return held<dao::Date>();
}

std::optional<dao::Time> Value::time() const {
    return held<dao::Time>();
}

} // namespace dao
