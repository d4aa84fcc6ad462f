#include "core/metaf.h"

#include "platform/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <new>
#include <optional>

namespace {

constexpr std::string_view SampleLine =
    "LFTH 021000Z 22013KT 9999 FEW016 SCT230 22/06 Q1016 BECMG 31015G25KT=";

// The token index is a 16-bit count: tokens past index 32767 are never examined.
constexpr int LastTokenIndex = 32767;

// Room for three weather phrases and four cloud layers.
constexpr std::size_t WeatherRoom = 64;
constexpr std::size_t CloudsRoom = 128;

constexpr double KnotsPerKilometreHour = 0.54;
constexpr double HectopascalsPerInch = 33.8639;

enum class State {
    Aeroport,
    Heure,
    Brize,
    Visibilite,
    Rvr,
    TempsPresent,
    Nuage,
    Temperature,
    Pression,
    Ended
};

// One blank-separated group. `text` is what the state rules examine: the group
// without its end mark ("=", possibly followed by the line's CR and LF).
struct Token {
    std::string_view raw;
    std::string_view text;
    bool endMark = false;
};

Token makeToken(std::string_view raw) {
    std::string_view text = raw;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.back() == '=') {
        text.remove_suffix(1);
        return {raw, text, true};
    }
    return {raw, raw, false};
}

// Splits lazily at every single blank: two blanks in a row, or a blank at
// either end, give an empty token. Tabs and line breaks belong to tokens.
class Tokens {
public:
    explicit Tokens(std::string_view line) : m_rest(line) {}

    bool more() const { return m_more; }

    Token next() {
        const std::size_t blank = m_rest.find(' ');
        std::string_view raw = m_rest;
        if (blank == std::string_view::npos) {
            m_more = false;
            m_rest = {};
        } else {
            raw = m_rest.substr(0, blank);
            m_rest.remove_prefix(blank + 1);
        }
        return makeToken(raw);
    }

    Token peek() const {
        Tokens copy = *this;
        return copy.next();
    }

private:
    std::string_view m_rest;
    bool m_more = true;
};

// Characters p to q of a token, counted from 1: as many of them as the token has.
std::string_view chars(std::string_view token, std::size_t p, std::size_t q) {
    if (token.size() < p) {
        return {};
    }
    return token.substr(p - 1, q - p + 1);
}

// Character p to the end of the token.
std::string_view charsFrom(std::string_view token, std::size_t p) {
    return token.size() < p ? std::string_view{} : token.substr(p - 1);
}

// Groups are a few characters long: plain loops beat the library's memcmp calls
// on them, and the decoder spends much of its time in these tests.
bool is(std::string_view token, std::string_view word) {
    if (token.size() != word.size()) {
        return false;
    }
    for (std::size_t at = 0; at < word.size(); ++at) {
        if (token[at] != word[at]) {
            return false;
        }
    }
    return true;
}

bool startsWith(std::string_view token, std::string_view start) {
    return token.size() >= start.size() && is(token.substr(0, start.size()), start);
}

bool endsWith(std::string_view token, std::string_view end) {
    return token.size() >= end.size() && is(token.substr(token.size() - end.size()), end);
}

bool contains(std::string_view token, std::string_view part) {
    for (std::size_t at = 0; at + part.size() <= token.size(); ++at) {
        std::size_t same = 0;
        while (same < part.size() && token[at + same] == part[same]) {
            ++same;
        }
        if (same == part.size()) {
            return true;
        }
    }
    return false;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

bool allDigits(std::string_view text) {
    for (const char c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

// A step that fails leaves its field as it was.
template <typename T> void assignIf(T& field, const std::optional<T>& value) {
    if (value) {
        field = *value;
    }
}

// Sign changes and products stay within 16 bits or fail.
std::optional<std::int16_t> negated(std::optional<std::int16_t> value) {
    return value ? toInt16(-static_cast<double>(*value)) : std::nullopt;
}

std::optional<std::int16_t> times100(std::optional<std::int16_t> value) {
    return value ? toInt16(static_cast<double>(*value) * 100.0) : std::nullopt;
}

// A whole number in decimal, with leading zeros to at least `width` digits.
class Decimal {
public:
    explicit Decimal(int value, int width = 0) {
        auto magnitude = static_cast<unsigned>(value < 0 ? -static_cast<long>(value) : value);
        do {
            m_chars[--m_start] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        while (m_chars.size() - m_start < static_cast<std::size_t>(width) && m_start > 1) {
            m_chars[--m_start] = '0';
        }
        if (value < 0) {
            m_chars[--m_start] = '-';
        }
    }

    std::string_view text() const { return {m_chars.data() + m_start, m_chars.size() - m_start}; }

private:
    std::array<char, 16> m_chars{};
    std::size_t m_start = m_chars.size();
};

// Joins the parts of a phrase onto the text in one step. `room` is what a text
// that grows phrase by phrase (weather, clouds) usually needs in all, so that
// it is allocated once.
template <typename... Parts>
void appendJoined(std::string& text, std::size_t room, const Parts&... parts) {
    const std::size_t size = text.size() + (std::string_view(parts).size() + ...);
    if (size > text.capacity()) {
        text.reserve(std::max(size, room));
    }
    (text.append(std::string_view(parts)), ...);
}

template <typename... Parts> void assignJoined(std::string& text, const Parts&... parts) {
    text.clear();
    appendJoined(text, 0, parts...);
}

struct WeatherRow {
    std::string_view group;
    std::string_view phrase;
    bool exact; // the token is the group, else contains it; exact rows carry no intensity
};

// The first matching row wins: TSRA reads as rain, -SHRA as light rain.
constexpr std::array<WeatherRow, 10> WeatherTable{{
    {"SN", " Snow", false},
    {"RA", " Rain", false},
    {"FG", " Fog", false},
    {"BR", " Mist", false},
    {"GR", " Hail", false},
    {"DZ", " Drizzle", false},
    {"SH", " Shower", false},
    {"TS", " Thunderstorm", false},
    {"FZ", " Neige fondue", true},
    {"VV///", " Fog", true},
}};

constexpr std::array<std::string_view, 29> WeatherCodes{
    "MI", "BC", "PR", "DR", "BL", "SH", "TS", "FZ", "DZ", "RA", "SN", "SG", "IC", "PL", "GR",
    "GS", "UP", "BR", "FG", "FU", "VA", "DU", "SA", "HZ", "PO", "SQ", "FC", "SS", "DS"};

constexpr std::size_t Letters = 26;

constexpr std::size_t pairIndex(char first, char second) {
    return static_cast<std::size_t>(first - 'A') * Letters + static_cast<std::size_t>(second - 'A');
}

constexpr std::uint32_t WeatherCodeFlag = 1u << 31;

// For every pair of capitals: bit r when the pair is the group of row r of the
// weather table (the rows that test "contains", all two capitals), and
// WeatherCodeFlag when it is a weather code. One pass over a token then finds
// every row it matches.
constexpr auto PairFlags = [] {
    std::array<std::uint32_t, Letters * Letters> flags{};
    for (std::size_t row = 0; row < WeatherTable.size(); ++row) {
        const auto group = WeatherTable[row].group;
        if (!WeatherTable[row].exact) {
            flags[pairIndex(group[0], group[1])] |= 1u << row;
        }
    }
    for (const auto code : WeatherCodes) {
        flags[pairIndex(code[0], code[1])] |= WeatherCodeFlag;
    }
    return flags;
}();

std::uint32_t pairFlags(char first, char second) {
    return isCapital(first) && isCapital(second) ? PairFlags[pairIndex(first, second)] : 0;
}

// The weather rows whose group the token contains, as bits.
std::uint32_t containedWeatherRows(std::string_view token) {
    std::uint32_t rows = 0;
    for (std::size_t at = 0; at + 1 < token.size(); ++at) {
        rows |= pairFlags(token[at], token[at + 1]);
    }
    return rows & ~WeatherCodeFlag;
}

constexpr bool containsRowsComeFirst() {
    bool exactSeen = false;
    for (const auto& row : WeatherTable) {
        if (exactSeen && !row.exact) {
            return false;
        }
        exactSeen = exactSeen || row.exact;
    }
    return true;
}
static_assert(containsRowsComeFirst(), "weatherRowOf takes the lowest contained row first");

// The first row of the weather table that the token matches, if any.
std::optional<std::size_t> weatherRowOf(std::string_view token) {
    if (const std::uint32_t contained = containedWeatherRows(token)) {
        return static_cast<std::size_t>(std::countr_zero(contained));
    }
    for (std::size_t index = 0; index < WeatherTable.size(); ++index) {
        if (WeatherTable[index].exact && is(token, WeatherTable[index].group)) {
            return index;
        }
    }
    return std::nullopt;
}

bool isWeatherCode(char first, char second) {
    return (pairFlags(first, second) & WeatherCodeFlag) != 0;
}

// An intensity or proximity, then two-letter codes only (HZ, VCSH, +DSSS).
bool isPresentWeatherGroup(std::string_view token) {
    if (startsWith(token, "VC")) {
        token.remove_prefix(2);
    } else if (token.starts_with('+') || token.starts_with('-')) {
        token.remove_prefix(1);
    }
    if (token.empty() || token.size() % 2 != 0) {
        return false;
    }
    for (std::size_t at = 0; at < token.size(); at += 2) {
        if (!isWeatherCode(token[at], token[at + 1])) {
            return false;
        }
    }
    return true;
}

struct CloudLayer {
    std::string_view amount;
    std::string_view phrase;
};

constexpr std::array<CloudLayer, 4> CloudLayers{{
    {"OVC", " Sky covererd at "},
    {"SCT", " Scattered clouds at "},
    {"BKN", " Broken clouds at  "},
    {"FEW", " A few clouds at  "},
}};

// A layer whose amount was not observed: ///074, //////, then CB, TCU or ///.
bool isUnobservedCloudGroup(std::string_view token) {
    if (!startsWith(token, "///") || token.size() < 6) {
        return false;
    }
    const auto height = token.substr(3, 3);
    if (!is(height, "///") && !allDigits(height)) {
        return false;
    }
    const auto kind = token.substr(6);
    return kind.empty() || is(kind, "CB") || is(kind, "TCU") || is(kind, "///");
}

// Q1015 or A2992, with the line's CR or LF after it: a pressure, never a temperature.
bool isPressureGroup(std::string_view token) {
    while (!token.empty() && (token.back() == '\r' || token.back() == '\n')) {
        token.remove_suffix(1);
    }
    return token.size() == 5 && (token[0] == 'Q' || token[0] == 'A') && allDigits(token.substr(1));
}

// A minimum visibility with its direction, such as 1100SE.
bool isDirectionalVisibility(std::string_view token) {
    if (token.size() < 5 || token.size() > 6 || !allDigits(token.substr(0, 4))) {
        return false;
    }
    for (const char c : token.substr(4)) {
        if (c != 'N' && c != 'S' && c != 'E' && c != 'W') {
            return false;
        }
    }
    return true;
}

// The whole part of a statute-mile fraction: "1" of 1 1/2SM.
bool isWholeMiles(std::string_view token) {
    return !token.empty() && token.size() <= 2 && allDigits(token);
}

// The fraction of a statute-mile visibility: 1/2SM, 3/16SM.
bool isMileFraction(std::string_view token) {
    if (token.size() < 5 || token.size() > 6 || !endsWith(token, "SM")) {
        return false;
    }
    const auto fraction = token.substr(0, token.size() - 2);
    return isDigit(fraction[0]) && fraction[1] == '/' && allDigits(fraction.substr(2));
}

class Decoder {
public:
    Decoder(std::string_view line, UtcDate today, MetafRecord& record, bool& temperatureRead)
        : m_tokens(line), m_today(today), m_record(record), m_temperatureRead(temperatureRead) {}

    void run() {
        State state = State::Aeroport;
        Token token = m_tokens.next();
        m_index = 0;
        while (state != State::Ended) {
            // A push-back hands the same token to a later state, so this ends.
            while (!handle(state, token)) {
            }
            if (m_pairConsumed) {
                m_pairConsumed = false;
                token = m_tokens.next();
                ++m_index;
            }
            if (token.raw.empty() || token.endMark || !m_tokens.more() ||
                m_index >= LastTokenIndex) {
                return;
            }
            token = m_tokens.next();
            ++m_index;
        }
    }

private:
    // True when the token is consumed; false when it is pushed back to `state`.
    bool handle(State& state, const Token& token) {
        switch (state) {
        case State::Aeroport:
            m_record.Station = token.text;
            state = State::Heure;
            return true;
        case State::Heure:
            heure(token.text);
            state = State::Brize;
            return true;
        case State::Brize:
            return brize(state, token.text);
        case State::Visibilite:
            return visibilite(state, token);
        case State::Rvr:
            return rvr(state, token.text);
        case State::TempsPresent:
            return tempsPresent(state, token.text);
        case State::Nuage:
            return nuage(state, token.text);
        case State::Temperature:
            return temperature(state, token.text);
        case State::Pression:
            pression(token.text);
            state = State::Ended;
            return true;
        case State::Ended:
            break;
        }
        return true;
    }

    // Reports are in UTC: the month and year are the UTC clock's, one month back
    // when the report's day lies ahead of today (a report of the 31st read on the 1st).
    void heure(std::string_view token) {
        const auto day = chars(token, 1, 2);
        int month = m_today.month;
        int year = m_today.year;
        if (const auto reportDay = toInt16(day); reportDay && *reportDay > m_today.day) {
            if (--month < 1) {
                month = 12;
                --year;
            }
        }
        assignJoined(m_record.DateText, day, "/", Decimal(month, 2).text(), "/",
                     Decimal(year, 4).text());

        if (const auto hour = toInt16(chars(token, 3, 4))) {
            assignJoined(m_record.TimeText, Decimal(*hour, 2).text(), ":", chars(token, 5, 6));
        }
    }

    bool brize(State& state, std::string_view token) {
        MetafRecord& r = m_record;
        if (is(token, "AUTO") || is(token, "COR") || is(token, "RTD") ||
            (token.size() == 3 && startsWith(token, "CC") && isCapital(token[2]))) {
            return true;
        }
        if (is(chars(token, 4, 4), "V") && token.size() == 7) {
            assignIf(r.Sector1, toInt16(chars(token, 1, 3)));
            assignIf(r.Sector2, toInt16(chars(token, 5, 7)));
            state = State::Visibilite;
            return true;
        }
        if (is(chars(token, 1, 3), "VRB")) {
            r.Variable = true;
            if (token.size() == 7) {
                assignIf(r.Speed, negated(toInt16(chars(token, 4, 5))));
            }
            return true;
        }
        // Before the unit tests: a gust group reads as knots whatever its unit.
        if (contains(token, "G")) {
            assignIf(r.Speed, toInt16(chars(token, 4, 5)));
            r.DirectionText = chars(token, 1, 3);
            assignIf(r.Gust, toInt16(chars(token, 7, 8)));
            return true;
        }
        if (is(chars(token, 6, 7), "KT")) {
            assignIf(r.Speed, toInt16(chars(token, 4, 5)));
            r.DirectionText = chars(token, 1, 3);
            r.Gust = 0;
            return true;
        }
        if (is(chars(token, 6, 8), "MPS")) {
            if (const auto metresPerSecond = parseNumber(chars(token, 4, 5))) {
                assignIf(r.Speed, toInt16(*metresPerSecond * 3600 / 1000 * KnotsPerKilometreHour));
            }
            r.DirectionText = chars(token, 1, 3);
            r.Gust = 0;
            return true;
        }
        state = State::Visibilite;
        return false;
    }

    bool visibilite(State& state, const Token& token) {
        const std::string_view text = token.text;
        std::string& visibility = m_record.Visibility;
        if (is(text, "CAVOK")) {
            visibility = "Visibility greater then 10 Km";
            state = State::Temperature;
            return true;
        }
        state = State::Rvr;
        if (contains(text, "SM")) {
            assignJoined(visibility, chars(text, 1, 2), " Statut Miles");
            return true;
        }
        // 1 1/2SM: the whole miles and the fraction are two groups.
        if (!token.endMark && isWholeMiles(text) && m_tokens.more() && m_index < LastTokenIndex) {
            const Token fraction = m_tokens.peek();
            if (isMileFraction(fraction.text)) {
                const auto miles = fraction.text.substr(0, fraction.text.size() - 2);
                assignJoined(visibility, text, " ", miles, " Statut Miles");
                m_pairConsumed = true;
                return true;
            }
        }
        const bool noDirectionalVariation =
            text.size() == 7 && allDigits(text.substr(0, 4)) && endsWith(text, "NDV");
        if (parseNumber(text) || noDirectionalVariation) {
            const auto metres = noDirectionalVariation ? text.substr(0, 4) : text;
            assignJoined(visibility, "Visibility Less then ", metres, " Meter");
            return true;
        }
        if (is(text, "////")) {
            return true;
        }
        return false;
    }

    bool rvr(State& state, std::string_view token) {
        // Several runway groups may follow one another (fog).
        if (is(chars(token, 1, 1), "R") && token.size() > 3 && parseNumber(chars(token, 2, 3))) {
            return true;
        }
        if (isDirectionalVisibility(token)) {
            return true;
        }
        state = State::TempsPresent;
        return false;
    }

    bool tempsPresent(State& state, std::string_view token) {
        if (const auto index = weatherRowOf(token)) {
            const WeatherRow& row = WeatherTable[*index];
            const std::string_view intensity = row.exact                ? ""
                                               : token.starts_with('+') ? " Heavy"
                                               : token.starts_with('-') ? " Light"
                                                                        : " Moderate";
            appendJoined(m_record.Weather, WeatherRoom, row.phrase, intensity);
            return true;
        }
        if (is(token, "//") || isPresentWeatherGroup(token)) {
            return true;
        }
        state = State::Nuage;
        return false;
    }

    bool nuage(State& state, std::string_view token) {
        if (is(token, "SKC") || is(token, "NSC") || is(token, "CLR") || is(token, "CAVOK") ||
            is(token, "NCD")) {
            appendJoined(m_record.Clouds, CloudsRoom, " Clear Sky");
            return true;
        }
        const auto amount = chars(token, 1, 3);
        for (const auto& layer : CloudLayers) {
            if (is(amount, layer.amount)) {
                if (const auto feet = times100(toInt16(chars(token, 4, 6)))) {
                    appendJoined(m_record.Clouds, CloudsRoom, layer.phrase, Decimal(*feet).text(),
                                 " feets.");
                }
                return true;
            }
        }
        // A vertical visibility (VV002) or a layer whose amount was not observed.
        if ((token.size() == 5 && startsWith(token, "VV")) || isUnobservedCloudGroup(token)) {
            return true;
        }
        state = State::Temperature;
        return false;
    }

    // A report without its temperature group: the pressure goes to its own state.
    bool temperature(State& state, std::string_view token) {
        state = State::Pression;
        if (isPressureGroup(token)) {
            return false;
        }
        const auto degrees = is(chars(token, 1, 1), "M") ? negated(toInt16(chars(token, 2, 3)))
                                                         : toInt16(chars(token, 1, 2));
        assignIf(m_record.Temperature, degrees);
        m_temperatureRead = degrees.has_value();
        return true;
    }

    void pression(std::string_view token) {
        if (contains(token, "A")) {
            // Hundredths of an inch of mercury: A2992 is 29.92 inHg.
            if (const auto hundredths = parseNumber(chars(token, 2, 5))) {
                assignIf(m_record.Pressure, toInt16(*hundredths / 100 * HectopascalsPerInch));
            }
        } else {
            assignIf(m_record.Pressure, toInt16(charsFrom(token, 2)));
        }
    }

    Tokens m_tokens;
    UtcDate m_today;
    MetafRecord& m_record;
    bool& m_temperatureRead;
    int m_index = 0;
    bool m_pairConsumed = false;
};

} // namespace

MetafRecord DecodeMetaf(std::string_view line, UtcDate today, bool& temperatureRead) {
    MetafRecord record;
    temperatureRead = false;
    // The tokens view the caller's text, which is never changed.
    const std::string_view text = line.empty() ? SampleLine : line;
    try {
        Decoder(text, today, record, temperatureRead).run();
    } catch (const std::bad_alloc&) {
        // Only memory can run out here (every slice is checked before it is
        // taken); the caller still gets what was decoded.
    }
    return record;
}

MetafRecord DecodeMetaf(std::string_view line, UtcDate today) {
    bool temperatureRead = false;
    return DecodeMetaf(line, today, temperatureRead);
}

MetafRecord DecodeMetaf(std::string_view line, bool& temperatureRead) {
    return DecodeMetaf(line, currentUtcDate(), temperatureRead);
}

MetafRecord DecodeMetaf(std::string_view line) {
    return DecodeMetaf(line, currentUtcDate());
}

UtcDate currentUtcDate() {
    using namespace std::chrono;
    // std::time costs a tenth of system_clock::now here, and a date needs no more.
    const year_month_day today{floor<days>(system_clock::from_time_t(std::time(nullptr)))};
    return {static_cast<int>(today.year()), static_cast<int>(static_cast<unsigned>(today.month())),
            static_cast<int>(static_cast<unsigned>(today.day()))};
}
