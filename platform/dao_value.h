#pragma once

#include "platform/dao_date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace dao {

// A field's value: Null, Boolean, whole or floating number, text, date or time.
class Value {
public:
    enum class Kind { Null, Boolean, Whole, Floating, Text, Date, Time };

    Value() = default; // Null
    Value(bool value) : m_value(value) {}
    template <typename Int>
    requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool>) Value(Int value)
        : m_value(static_cast<std::int64_t>(value)) {}
    Value(double value) : m_value(value) {}
    Value(std::string value) : m_value(std::move(value)) {}
    Value(std::string_view value) : m_value(std::string(value)) {}
    Value(const char* value) : m_value(std::string(value)) {}
    Value(dao::Date value) : m_value(value) {}
    Value(dao::Time value) : m_value(value) {}

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }

    // The default text form: date "dd/mm/yyyy", time "hh:mm:ss", "True"/"False",
    // numbers in decimal, Null the empty text.
    std::string text() const;

    // A number, or a text that reads as one ("270"); nothing for anything else.
    std::optional<double> number() const;
    std::optional<std::int64_t> whole() const;   // a whole number as stored, nothing else
    std::optional<std::int16_t> toInt16() const; // rounded half to even, within 16 bits
    std::optional<std::int32_t> toInt32() const;
    // A Boolean, or a number (not 0 is true).
    std::optional<bool> boolean() const;
    std::optional<dao::Date> date() const;
    std::optional<dao::Time> time() const;

    bool operator==(const Value&) const = default;

private:
    // The value when it is held as a T; nothing otherwise.
    template <typename T> std::optional<T> held() const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, dao::Date, dao::Time>
        m_value;
};

// The value a field declared as `declared` ("DATE", "TIME", "SMALLINT", "INTEGER",
// "BOOLEAN", "TEXT", upper case) holds once `value` is assigned to it, converted as
// an assignment converts it: a day-first date text becomes a date, "hh:mm" a
// time. Throws Failure ConversionFailed, naming `field`, when it cannot be.
Value convertForColumn(const Value& value, std::string_view field, std::string_view declared);

} // namespace dao
