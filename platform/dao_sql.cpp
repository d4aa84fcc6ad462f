/*
 * Reads and rewrites the small texts the dao layer deals in: dates, times, SQL and search
 * criteria. Low-level scanners take a text and a position and give back the position after what
 * they matched, and the public parsers chain them from left to right. The date and time parsers,
 * the SQL shape tests and the two rewriters answer with an empty optional for text they don't
 * accept, while translate and parseCriteria throw a Failure. translate first turns date literals
 * into stored text, then offers the result to groupByAsDistinct and after that to orderedAsRead.
 * The functions keep no state between calls.
 */
#include "platform/dao_sql.h"

#include "platform/dao_failure.h"
#include "platform/failure.h"
#include "platform/numbers.h"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

namespace dao::sql {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isSpace(char c) {
    return isBlank(c) || c == '\r' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// Bytes outside A-Z come back unchanged, so the bytes of a UTF-8 sequence survive the folding.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes of a bare name: ASCII letters, digits, '_' and every byte of a UTF-8
// sequence, so "aéroports" is one name.
bool isNameByte(char c) {
    // The cast matters where char is signed: there byte 0xC3 is negative and would fail the
    // comparison with 0x80.
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Accepts digits alone, so a sign, a blank or an empty part gives nothing. The length limits also
// keep the sum within int: the callers here allow four digits at most.
std::optional<int> digitsValue(std::string_view text, std::size_t minDigits,
                               std::size_t maxDigits) {
    if (text.size() < minDigits || text.size() > maxDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Gives one part more than there are separators, and empty parts are kept: "1//03" becomes "1", ""
// and "03". Callers can therefore test the part count first and leave empty parts to digitsValue.
// The parts are views into the caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The one place where day, month and year are checked together; the slashed and the stored form
// both end here. The month is tested before it is used as an index into the table of days.
std::optional<Date> checkedDate(int year, int month, int day) {
    static constexpr std::array<int, 12> Days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Jet's dates run from year 100 to 9999.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) {
        return std::nullopt;
    }
    // The bool adds 1 for February in a leap year: 2000 gives 29 days, 1900 gives 28.
    const int last = Days[static_cast<std::size_t>(month - 1)] + (month == 2 && isLeapYear(year));
    if (day > last) {
        return std::nullopt;
    }
    return Date{year, month, day};
}

// "a/b/y" with one or two digits for a and b and two or four for the year.
std::optional<Date> parseSlashed(std::string_view text, bool dayFirst) {
    text = trimmed(text);
    // A '-' marks the stored form, whichever order the caller asked for. "2-12-2003" is then
    // refused, because parseStoredDate wants four digits first.
    if (text.find('-') != std::string_view::npos) {
        return parseStoredDate(text);
    }
    const auto parts = split(text, '/');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    const auto first = digitsValue(parts[0], 1, 2);
    const auto second = digitsValue(parts[1], 1, 2);
    const auto year = digitsValue(parts[2], 2, 4);
    // digitsValue lets two to four digits through for the year, so a three-digit year has to be
    // refused separately.
    if (!first || !second || !year || parts[2].size() == 3) {
        return std::nullopt;
    }
    // The digit count goes along with the value because "03" and "0003" are both 3. With day
    // first, "2/12/03" gives 2, 12 and 3, the year becomes 2003, and the result is 2 December
    // 2003.
    const int full = fullYear(*year, parts[2].size());
    return dayFirst ? checkedDate(full, *second, *first) : checkedDate(full, *first, *second);
}

// Does not return, so parseCriteria can go on after a call as if the failed condition had been
// ruled out.
[[noreturn]] void criteriaFailure(std::string_view criteria) {
    throw Failure(failure_number::CriteriaSyntax,
                  "Syntax error in expression '" + std::string(criteria) +
                      "': expected field = number or field = 'text'.");
}

// A keyword at `at`, not followed by more of a name.
bool keywordAt(std::string_view text, std::size_t at, std::string_view word) {
    if (at + word.size() > text.size() || !sameName(text.substr(at, word.size()), word)) {
        return false;
    }
    return at + word.size() == text.size() || !isNameByte(text[at + word.size()]);
}

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    return at;
}

// A name at `at`: [bracketed], "quoted" or bare. Gives the name and the end.
std::optional<std::pair<std::string, std::size_t>> nameAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return std::nullopt;
    }
    if (text[at] == '[') {
        // Brackets have no escape: the first ']' ends the name.
        const std::size_t end = text.find(']', at + 1);
        if (end == std::string_view::npos || end == at + 1) {
            return std::nullopt;
        }
        return std::pair{std::string(text.substr(at + 1, end - at - 1)), end + 1};
    }
    if (text[at] == '"') {
        std::string name;
        std::size_t i = at + 1;
        for (; i < text.size(); ++i) {
            if (text[i] == '"') {
                // A doubled quote stands for one quote within the name: "a""b" gives a"b.
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    name += '"';
                    ++i;
                    continue;
                }
                break;
            }
            name += text[i];
        }
        if (i >= text.size() || name.empty()) {
            return std::nullopt;
        }
        return std::pair{name, i + 1};
    }
    std::size_t end = at;
    while (end < text.size() && isNameByte(text[end])) {
        ++end;
    }
    if (end == at) {
        return std::nullopt;
    }
    return std::pair{std::string(text.substr(at, end - at)), end};
}

// A column reference at `at`: a name, or a qualifier, "." and a name. Gives the
// reference folded to ASCII lower case, for comparing, and where it ends.
std::optional<std::pair<std::string, std::size_t>> columnAt(std::string_view text, std::size_t at) {
    auto first = nameAt(text, at);
    if (!first) {
        return std::nullopt;
    }
    std::string key;
    for (const char c : first->first) {
        key += lowerAscii(c);
    }
    std::size_t end = first->second;
    if (end < text.size() && text[end] == '.') {
        const auto second = nameAt(text, end + 1);
        if (!second) {
            return std::nullopt;
        }
        key += '.';
        for (const char c : second->first) {
            key += lowerAscii(c);
        }
        end = second->second;
    }
    return std::pair{key, end};
}

// Where `word` stands as a word of its own outside quotes, brackets, comments
// and parentheses; npos when it does not.
std::size_t topLevelKeyword(std::string_view text, std::string_view word) {
    int depth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            for (++i; i < text.size(); ++i) {
                if (text[i] != close) {
                    continue;
                }
                if (close != ']' && i + 1 < text.size() && text[i + 1] == close) {
                    ++i; // a doubled quote stays inside
                    continue;
                }
                break;
            }
            ++i;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            const std::size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                --depth;
            } else if (depth == 0 && (i == 0 || !isNameByte(text[i - 1])) &&
                       keywordAt(text, i, word)) {
                return i;
            }
            ++i;
        }
    }
    return std::string_view::npos;
}

} // namespace

// Copies the text up to the first ordering term, then goes term by term, adding the collation
// straight after the column and before any direction. "select * from t order by a, b desc" becomes
// "select * from t order by a COLLATE reading, b COLLATE reading desc". A term that doesn't fit
// drops the whole result, so a text is never half rewritten.
std::optional<std::string> orderedAsRead(std::string_view sql) {
    if (!parseSelectAll(sql)) {
        return std::nullopt;
    }
    const std::size_t order = topLevelKeyword(sql, "order");
    if (order == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t at = skipSpace(sql, order + 5);
    if (!keywordAt(sql, at, "by")) {
        return std::nullopt;
    }
    at = skipSpace(sql, at + 2);
    std::string out(sql.substr(0, at));
    for (;;) {
        // A number orders by a result column: that text is left as written.
        if (at >= sql.size() || isDigit(sql[at])) {
            return std::nullopt;
        }
        const auto column = columnAt(sql, at);
        if (!column) {
            return std::nullopt;
        }
        out.append(sql.substr(at, column->second - at));
        out += " COLLATE ";
        out += ReadingCollation;
        at = column->second;
        // next looks ahead over the direction while at stays just behind the column. The stretch
        // between them is still uncopied and is appended below with its original blanks.
        std::size_t next = skipSpace(sql, at);
        for (const std::string_view direction : {"asc", "desc"}) {
            if (keywordAt(sql, next, direction)) {
                next = skipSpace(sql, next + direction.size());
                break;
            }
        }
        if (next < sql.size() && sql[next] == ',') {
            // Copies from the end of the column up to the next term, which takes in the direction,
            // the comma and the blanks.
            const std::size_t term = skipSpace(sql, next + 1);
            out.append(sql.substr(at, term - at));
            at = term;
            continue;
        }
        // Only the end of the text, or one ';' with blanks after it, may follow the last term.
        if (next == sql.size() || (sql[next] == ';' && skipSpace(sql, next + 1) == sql.size())) {
            out.append(sql.substr(at));
            return out;
        }
        return std::nullopt; // a collation of its own, a limit: left as written
    }
}

// Decides by the number of digits, not by the value: a year 3 written "03" becomes 2003, while
// "0003" stays 3 and is later refused by checkedDate.
int fullYear(int year, std::size_t digits) {
    if (digits > 2) {
        return year;
    }
    return year < 30 ? 2000 + year : 1900 + year;
}

std::optional<Date> parseDayFirstDate(std::string_view text) {
    return parseSlashed(text, true);
}

std::optional<Date> parseMonthFirstDate(std::string_view text) {
    return parseSlashed(text, false);
}

// The widths are fixed and blanks are not trimmed, so "2003-2-03" gives nothing. "2003-02-30"
// passes the widths and is refused by checkedDate.
std::optional<Date> parseStoredDate(std::string_view text) {
    const auto parts = split(text, '-');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    const auto year = digitsValue(parts[0], 4, 4);
    const auto month = digitsValue(parts[1], 2, 2);
    const auto day = digitsValue(parts[2], 2, 2);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    return checkedDate(*year, *month, *day);
}

// Missing seconds count as zero: "9:05" gives 9, 5 and 0. Minutes and seconds need two digits, so
// "9:5" gives nothing, and so does "24:00".
std::optional<Time> parseTime(std::string_view text) {
    const auto parts = split(trimmed(text), ':');
    if (parts.size() != 2 && parts.size() != 3) {
        return std::nullopt;
    }
    const auto hour = digitsValue(parts[0], 1, 2);
    const auto minute = digitsValue(parts[1], 2, 2);
    const auto second = parts.size() == 3 ? digitsValue(parts[2], 2, 2) : std::optional<int>(0);
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    return Time{*hour, *minute, *second};
}

// Zero padding gives every date that checkedDate accepts the same ten characters, so comparing the
// stored texts as plain strings puts the dates in calendar order.
std::string storedText(const Date& date) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer.data();
}

std::string storedText(const Time& time) {
    return twoDigits(time.hour) + ":" + twoDigits(time.minute) + ":" + twoDigits(time.second);
}

// A single pass copies the text and replaces date literals on the way. Quoted stretches and
// comments are copied whole, because a '#' inside them is not the start of a date.
std::string translate(std::string_view jetSql) {
    std::string out;
    out.reserve(jetSql.size());
    std::size_t i = 0;
    // Copies a quoted stretch that starts at i and ends with `close`; a doubled
    // close character stays inside.
    const auto copyQuoted = [&](char close) {
        out += jetSql[i++];
        while (i < jetSql.size()) {
            const char c = jetSql[i++];
            out += c;
            if (c == close) {
                if (close != ']' && i < jetSql.size() && jetSql[i] == close) {
                    out += jetSql[i++];
                    continue;
                }
                return;
            }
        }
    };
    while (i < jetSql.size()) {
        const char c = jetSql[i];
        if (c == '\'' || c == '"' || c == '`') {
            copyQuoted(c);
        } else if (c == '[') {
            copyQuoted(']');
        } else if (c == '-' && i + 1 < jetSql.size() && jetSql[i + 1] == '-') {
            const std::size_t end = jetSql.find('\n', i);
            // Stops before the line break, which the next turn copies as an ordinary character, so
            // the comment still ends where it did.
            const std::size_t stop = end == std::string_view::npos ? jetSql.size() : end;
            out.append(jetSql.substr(i, stop - i));
            i = stop;
        } else if (c == '/' && i + 1 < jetSql.size() && jetSql[i + 1] == '*') {
            const std::size_t end = jetSql.find("*/", i + 2);
            const std::size_t stop = end == std::string_view::npos ? jetSql.size() : end + 2;
            out.append(jetSql.substr(i, stop - i));
            i = stop;
        } else if (c == '#') {
            const std::size_t end = jetSql.find('#', i + 1);
            // The literal is kept with its '#' marks for the failure message; unclosed, it runs to
            // the end of the text. An unclosed literal leaves date empty and so ends in the same
            // failure as an unreadable one.
            const std::string_view literal =
                end == std::string_view::npos ? jetSql.substr(i) : jetSql.substr(i, end - i + 1);
            const auto date = end == std::string_view::npos
                                  ? std::nullopt
                                  : parseMonthFirstDate(jetSql.substr(i + 1, end - i - 1));
            if (!date) {
                throw Failure(failure_number::QuerySyntax,
                              "Syntax error in date in query expression '" + std::string(literal) +
                                  "'.");
            }
            // #12/2/03# comes out as '2003-12-02'. Stored text holds only digits and '-', so
            // nothing in it needs doubling inside the quotes.
            out += '\'' + storedText(*date) + '\'';
            i = end + 1;
        } else {
            out += c;
            ++i;
        }
    }
    // At most one of the two rewrites can apply: groupByAsDistinct needs a column name after
    // "select", orderedAsRead needs a '*'. Both see the text with its date literals already
    // replaced.
    if (auto distinct = groupByAsDistinct(out)) {
        return std::move(*distinct);
    }
    if (auto ordered = orderedAsRead(out)) {
        return std::move(*ordered);
    }
    return out;
}

// Walks the statement once with a shared position, which keyword and column move forward when they
// match. "select c from t group by [C]" gives the key "c" twice and becomes "SELECT DISTINCT c
// FROM t". Column and table keep their written form in the result; the folded keys serve only for
// comparing.
std::optional<std::string> groupByAsDistinct(std::string_view sql) {
    std::size_t at = skipSpace(sql, 0);
    // Each step: a keyword, then blanks.
    const auto keyword = [&](std::string_view word) {
        if (!keywordAt(sql, at, word)) {
            return false;
        }
        at = skipSpace(sql, at + word.size());
        return true;
    };
    struct Span {
        std::string key;
        std::string_view text;
    };
    const auto column = [&]() -> std::optional<Span> {
        const auto found = columnAt(sql, at);
        if (!found) {
            return std::nullopt;
        }
        Span span{found->first, sql.substr(at, found->second - at)};
        at = found->second;
        // A column is followed by blanks, a ';' or the end, nothing else.
        if (at < sql.size() && !isSpace(sql[at]) && sql[at] != ';') {
            return std::nullopt;
        }
        at = skipSpace(sql, at);
        return span;
    };

    if (!keyword("select")) {
        return std::nullopt;
    }
    const auto selected = column();
    if (!selected || !keyword("from")) {
        return std::nullopt;
    }
    const auto table = nameAt(sql, at);
    if (!table) {
        return std::nullopt;
    }
    const std::string_view tableText = sql.substr(at, table->second - at);
    at = table->second;
    // A blank has to follow the table name, and "group" has to follow the blank. A qualified
    // table, an alias, a join or a "where" therefore gives nothing.
    if (at >= sql.size() || !isSpace(sql[at])) {
        return std::nullopt;
    }
    at = skipSpace(sql, at);
    if (!keyword("group") || !keyword("by")) {
        return std::nullopt;
    }
    const auto grouped = column();
    if (!grouped || grouped->key != selected->key) {
        return std::nullopt;
    }
    std::string distinct =
        "SELECT DISTINCT " + std::string(selected->text) + " FROM " + std::string(tableText);
    if (keyword("order")) {
        if (!keyword("by")) {
            return std::nullopt;
        }
        const auto ordered = column();
        if (!ordered || ordered->key != selected->key) {
            return std::nullopt;
        }
        distinct += " ORDER BY " + std::string(ordered->text);
        // "desc" is not consumed here, so such a text fails the final test for the end and stays
        // as it was.
        if (keyword("asc")) {
            distinct += " ASC";
        }
    }
    // A closing ';' is accepted but not carried over into the result.
    if (at < sql.size() && sql[at] == ';') {
        at = skipSpace(sql, at + 1);
    }
    if (at != sql.size()) {
        return std::nullopt;
    }
    return distinct;
}

// "select" must be a whole word at the start, in any case: a source named "selection" is not an
// SQL text.
bool isSqlText(std::string_view source) {
    const std::string_view text = trimmed(source);
    return keywordAt(text, 0, "select");
}

// Checks the head of the statement only; what follows "where" or "order" is not examined. An
// alias, a join, a second table or a qualified table name gives nothing.
std::optional<SelectAll> parseSelectAll(std::string_view sql) {
    std::size_t at = skipSpace(sql, 0);
    if (!keywordAt(sql, at, "select")) {
        return std::nullopt;
    }
    at = skipSpace(sql, at + 6);
    if (at >= sql.size() || sql[at] != '*') {
        return std::nullopt;
    }
    at = skipSpace(sql, at + 1);
    if (!keywordAt(sql, at, "from")) {
        return std::nullopt;
    }
    at = skipSpace(sql, at + 4);
    const auto name = nameAt(sql, at);
    if (!name) {
        return std::nullopt;
    }
    // tableAt counts from the start of the text as passed in, leading blanks included, and points
    // at the opening bracket or quote if there is one. "select * from [t]" gives the table "t" and
    // tableAt 14.
    const std::size_t tableAt = at;
    std::size_t rest = name->second;
    if (rest < sql.size() && !isSpace(sql[rest]) && sql[rest] != ';') {
        return std::nullopt;
    }
    rest = skipSpace(sql, rest);
    const bool ends =
        rest == sql.size() || (sql[rest] == ';' && skipSpace(sql, rest + 1) == sql.size());
    if (!ends && !keywordAt(sql, rest, "where") && !keywordAt(sql, rest, "order")) {
        return std::nullopt;
    }
    return SelectAll{name->first, tableAt};
}

// Reads from left to right with one position and throws through criteriaFailure at the first thing
// that doesn't fit. "[a b] = 12" gives the field "a b" and the number 12, "c = '12'" the field "c"
// and the text "12". Between the parts only spaces and tabs are skipped, so a line break is a
// syntax error.
Criteria parseCriteria(std::string_view criteria) {
    const std::string_view text = criteria;
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && isBlank(text[at])) {
            ++at;
        }
    };
    skipBlanks();
    Criteria parsed;
    if (at < text.size() && text[at] == '[') {
        const std::size_t end = text.find(']', at + 1);
        if (end == std::string_view::npos || end == at + 1) {
            criteriaFailure(criteria);
        }
        parsed.field = std::string(text.substr(at + 1, end - at - 1));
        at = end + 1;
    } else {
        const std::size_t start = at;
        while (at < text.size() && isNameByte(text[at])) {
            ++at;
        }
        // A bare name may not begin with a digit; in brackets it may.
        if (at == start || isDigit(text[start])) {
            criteriaFailure(criteria);
        }
        parsed.field = std::string(text.substr(start, at - start));
    }
    skipBlanks();
    if (at >= text.size() || text[at] != '=') {
        criteriaFailure(criteria);
    }
    ++at;
    skipBlanks();
    if (at < text.size() && text[at] == '\'') {
        std::string value;
        ++at;
        bool closed = false;
        while (at < text.size()) {
            const char c = text[at++];
            if (c == '\'') {
                // A doubled quote is one quote of the value, so 'O''Hare' gives O'Hare. closed
                // tells a text that ended with its quote from one that merely ran out.
                if (at < text.size() && text[at] == '\'') {
                    value += '\'';
                    ++at;
                    continue;
                }
                closed = true;
                break;
            }
            value += c;
        }
        if (!closed) {
            criteriaFailure(criteria);
        }
        parsed.value = std::move(value);
    } else {
        const std::size_t start = at;
        // Collects the characters a plain decimal may have and leaves the judgement to
        // parseNumber. An exponent is not collected: "1e5" stops at the 'e' and is refused by the
        // check at the end.
        while (at < text.size() &&
               (isDigit(text[at]) || text[at] == '.' || text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        const auto number = parseNumber(text.substr(start, at - start));
        if (at == start || !number) {
            criteriaFailure(criteria);
        }
        parsed.value = *number;
    }
    skipBlanks();
    // Whatever is left over is an error, which rules out a second condition such as "a = 1 and b =
    // 2".
    if (at != text.size()) {
        criteriaFailure(criteria);
    }
    return parsed;
}

// Case is folded for A-Z only, so "É" and "é" are different names. Keywords are matched through
// this function too.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace dao::sql
