#pragma once

#include "platform/dao_date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The text rules of the dao layer, as plain functions: date and time texts, the
// Jet dialect of the program's SQL texts, and FindFirst criteria.
namespace dao::sql {

// Jet's rule for a two-digit year: 00-29 are 2000-2029, 30-99 are 1930-1999.
int fullYear(int year, std::size_t digits);

// "02/12/2003", "2/12/03": day first. Also the stored form "2003-12-02".
std::optional<Date> parseDayFirstDate(std::string_view text);
// "12/2/03", "12/02/2003": month first, as in a #...# literal. Also "2003-12-02".
std::optional<Date> parseMonthFirstDate(std::string_view text);
// "2003-12-02" only: the stored form.
std::optional<Date> parseStoredDate(std::string_view text);
// "hh:mm" or "hh:mm:ss", one or two digits for the hour.
std::optional<Time> parseTime(std::string_view text);

std::string storedText(const Date& date); // "2003-12-02"
std::string storedText(const Time& time); // "09:05:00"

// Turns a program SQL text into SQLite's: #m/d/yy# date literals become the
// stored date text, a grouping of one column is read as DISTINCT, and the
// columns a "select * from" text is ordered by are ordered as a reader reads
// them (below). Quoted strings, quoted names and comments are left alone.
// Throws Failure QuerySyntax for an unreadable or unclosed date literal.
std::string translate(std::string_view jetSql);

// The collation every connection has: texts compare as a reader reads them,
// without regard to case or accents, as the old engine sorted; byte order
// breaks ties, so that only equal texts are equal.
inline constexpr char ReadingCollation[] = "reading";
// Below zero, zero or above zero, as for strcmp. UTF-8 text; the letters of
// ISO-8859-1 and Latin Extended-A lose their accents ("É" is "e", "ß" is
// "ss"), ASCII letters their case.
int compareAsRead(std::string_view left, std::string_view right) noexcept;

// "select * from t ... order by a[, b ...]" with each ordering term a column
// (qualified or not, ASC or DESC) as the same text with "COLLATE reading" after
// each column. Nothing for any other text. The airport lists sort their cities
// so; other queries (the dates, the day) keep their plain order and its index.
std::optional<std::string> orderedAsRead(std::string_view sql);

// "SELECT c FROM t GROUP BY c [ORDER BY c [ASC]] [;]", the same column c thrice,
// as "SELECT DISTINCT c FROM t [ORDER BY c [ASC]]": the same rows, but SQLite
// skips through an index on c from one value to the next for DISTINCT, where for
// GROUP BY it reads every entry. Nothing for any other text.
std::optional<std::string> groupByAsDistinct(std::string_view sql);

// Whether a source is an SQL text rather than a table or query name.
bool isSqlText(std::string_view source);

// "select * from <table> [where ...|order ...]": the one query shape a dynaset
// edits through. Gives the table's name and where its name starts in the text.
struct SelectAll {
    std::string table;
    std::size_t tableAt = 0;
};
std::optional<SelectAll> parseSelectAll(std::string_view sql);

// FindFirst criteria: blanks, a name (plain or [bracketed]), "=", a number or a
// quoted text with doubled quotes, blanks. Throws Failure CriteriaSyntax otherwise.
struct Criteria {
    std::string field;
    std::variant<double, std::string> value;
};
Criteria parseCriteria(std::string_view criteria);

// ASCII case only, as the engine matches table and field names.
bool sameName(std::string_view a, std::string_view b);

} // namespace dao::sql
