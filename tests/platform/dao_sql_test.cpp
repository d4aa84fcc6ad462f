/*
 * Exercises the text layer between Jet-style SQL and SQLite, without opening a database. Date and
 * time readers return an empty optional for a text they refuse, whereas translate and
 * parseCriteria throw a Failure. translate brings several rewrites together: date literals become
 * quoted stored dates, a grouping of one column becomes DISTINCT, and the order columns of a
 * "select * from" get the reading collation. That collation's order is tested through
 * compareAsRead. Nearly all tests are tables of cases, each printing its input when it fails.
 */
#include "platform/dao_sql.h"

#include "platform/dao_failure.h"
#include "platform/failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using dao::Date;
using dao::Time;
namespace sql = dao::sql;
namespace number = dao::failure_number;

// Gives the number of the Failure the step throws, or 0 when it throws nothing. Any other
// exception passes through and fails the test.
int failureOf(const auto& step) {
    try {
        step();
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}

TEST(DaoSql, DateTexts) {
    struct Case {
        const char* text;
        // Each text goes through both readers; std::nullopt means that the reader must refuse it.
        std::optional<Date> dayFirst;
        std::optional<Date> monthFirst;
    };
    // Day and month may have one or two digits and the year two or four, with blanks allowed
    // around the whole. A text that starts with the year reads the same either way, but needs
    // two-digit months and days. There is no falling back to the other order: 31/12/99 has no
    // month 31 and is refused month first. 1900 was no leap year, 2000 was.
    const Case cases[] = {
        {"02/12/2003", Date{2003, 12, 2}, Date{2003, 2, 12}},
        {"2/12/03", Date{2003, 12, 2}, Date{2003, 2, 12}},
        {"12/2/03", Date{2003, 2, 12}, Date{2003, 12, 2}},
        {"1/5/29", Date{2029, 5, 1}, Date{2029, 1, 5}}, // 00-29: this century
        {"1/5/30", Date{1930, 5, 1}, Date{1930, 1, 5}}, // 30-99: the last one
        {"01/01/00", Date{2000, 1, 1}, Date{2000, 1, 1}},
        {"31/12/99", Date{1999, 12, 31}, std::nullopt},
        {"29/02/2004", Date{2004, 2, 29}, std::nullopt},
        {"29/02/2003", std::nullopt, std::nullopt},
        {"29/02/1900", std::nullopt, std::nullopt},
        {"29/02/2000", Date{2000, 2, 29}, std::nullopt},
        {"2003-12-02", Date{2003, 12, 2}, Date{2003, 12, 2}},
        {" 02/12/2003 ", Date{2003, 12, 2}, Date{2003, 2, 12}},
        {"", std::nullopt, std::nullopt},
        {"02/12", std::nullopt, std::nullopt},
        {"02/12/203", std::nullopt, std::nullopt},
        {"02/12/2003/1", std::nullopt, std::nullopt},
        {"002/12/2003", std::nullopt, std::nullopt},
        {"0/12/2003", std::nullopt, std::nullopt},
        {"02.12.2003", std::nullopt, std::nullopt},
        {"2003-2-2", std::nullopt, std::nullopt},
        {"02/12/2003 10:00", std::nullopt, std::nullopt},
        {"aa/bb/cccc", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sql::parseDayFirstDate(c.text), c.dayFirst) << c.text;
        EXPECT_EQ(sql::parseMonthFirstDate(c.text), c.monthFirst) << c.text;
    }
}

TEST(DaoSql, TimeTexts) {
    struct Case {
        const char* text;
        std::optional<Time> time;
    };
    // The hour may have one digit, minutes must have two, and seconds may be left out and are then
    // zero. 24:00 is refused, so midnight is only 00:00.
    const Case cases[] = {
        {"10:00", Time{10, 0, 0}},    {"9:05", Time{9, 5, 0}},
        {"09:05:30", Time{9, 5, 30}}, {"23:59:59", Time{23, 59, 59}},
        {"00:00", Time{0, 0, 0}},     {"24:00", std::nullopt},
        {"10:60", std::nullopt},      {"10:5", std::nullopt},
        {"10", std::nullopt},         {"", std::nullopt},
        {"10h00", std::nullopt},      {"10:00:00:00", std::nullopt},
        {"-1:00", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sql::parseTime(c.text), c.time) << c.text;
    }
    // Stored texts are padded to a fixed width with the largest unit first, so comparing them as
    // plain text also puts them in order of time.
    EXPECT_EQ(sql::storedText(Time{9, 5, 0}), "09:05:00");
    EXPECT_EQ(sql::storedText(Date{2003, 12, 2}), "2003-12-02");
}

TEST(DaoSql, DateLiteralsBecomeStoredDates) {
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    // A date between # signs is read month first: #12/2/03# is 2 December. The two-digit years
    // split at 30, as in the readers above. A # inside quotes, brackets or a comment starts no
    // date, so the translation has to follow where each of these begins and ends.
    const Case cases[] = {
        {"daterelevé = #12/2/03#", "daterelevé = '2003-12-02'"},
        {"daterelevé = #12/02/2003# order by x", "daterelevé = '2003-12-02' order by x"},
        {"d = #1/5/30#", "d = '1930-01-05'"},
        {"d = #1/5/29#", "d = '2029-01-05'"},
        {"d between #1/1/03# and #1/31/03#", "d between '2003-01-01' and '2003-01-31'"},
        // Quoted texts, quoted names and comments are left as they stand.
        {"x = '#12/2/03#'", "x = '#12/2/03#'"},
        {"x = 'it''s #1/1/03#'", "x = 'it''s #1/1/03#'"},
        {"[a#b] = \"c#d\"", "[a#b] = \"c#d\""},
        {"x -- #1/1/03#\n", "x -- #1/1/03#\n"},
        {"x /* #1/1/03# */", "x /* #1/1/03# */"},
        // Blanks are kept, double ones included.
        {"select * from aéroports  ", "select * from aéroports  "},
        {"select * from aéroports  where (activé = true) order by ville",
         "select * from aéroports  where (activé = true) order by ville COLLATE reading"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sql::translate(c.jet), c.sqlite) << c.jet;
    }
    // An unclosed literal, a month 13, a 30 February, an empty literal and a text that is no date:
    // each makes translate throw, so a bad date never reaches the engine as part of a query.
    for (const char* bad :
         {"d = #12/2/03", "d = #13/2/03#", "d = #2/30/03#", "d = ##", "d = #x#"}) {
        EXPECT_EQ(failureOf([&] { sql::translate(bad); }), number::QuerySyntax) << bad;
    }
}

TEST(DaoSql, SelectAllShape) {
    struct Case {
        const char* sql;
        const char* table; // nullptr: not the shape
    };
    // The shape is one table after "select * from", optionally followed by a where or order
    // clause. Brackets are taken off the name and its case is kept. One closing semicolon is
    // accepted, but not a second statement, and "selected" shows that keywords must match as whole
    // words.
    const Case cases[] = {
        {"select * from aéroports  order by ville", "aéroports"},
        {"select * from aéroports  ", "aéroports"},
        {"SELECT * FROM Brize WHERE x = 1", "Brize"},
        {"select * from [Heure de pointe selon brize]", "Heure de pointe selon brize"},
        {"select * from brize;", "brize"},
        {"select idx from aéroports", nullptr},
        {"select *, 1 from aéroports", nullptr},
        {"select * from a, b", nullptr},
        {"select * from a join b on 1", nullptr},
        {"select * from a group by x", nullptr},
        {"select * from (select 1)", nullptr},
        {"select * from brize; delete from brize", nullptr},
        {"selected * from brize", nullptr},
    };
    for (const Case& c : cases) {
        const auto shape = sql::parseSelectAll(c.sql);
        if (c.table) {
            // ASSERT stops the test here, because the next line dereferences the optional.
            ASSERT_TRUE(shape) << c.sql;
            EXPECT_EQ(shape->table, c.table) << c.sql;
        } else {
            EXPECT_FALSE(shape) << c.sql;
        }
    }
}

// Only a grouping of the one selected column, without aggregate, becomes
// DISTINCT; anything else stays as written.
TEST(DaoSql, GroupingOfOneColumnIsReadAsDistinct) {
    struct Case {
        const char* sql;
        const char* distinct; // nullptr: left alone
    };
    // Selected, grouped and ordered columns must be the same name, whatever their ASCII case or
    // brackets: [t].[x] matches t.x and T.X. A qualified t.x does not match a bare x. The
    // rewritten text has its keywords in capitals, keeps the names as spelled and loses the
    // semicolon. An ascending order is carried over, a descending one rules the rewrite out.
    const Case cases[] = {
        {"SELECT Brize.DateRelevé From brize GROUP BY Brize.DateRelevé ORDER BY Brize.DateRelevé;",
         "SELECT DISTINCT Brize.DateRelevé FROM brize ORDER BY Brize.DateRelevé"},
        {"select x from t group by X", "SELECT DISTINCT x FROM t"},
        {"select [t].[x] from [t] group by t.x order by T.X asc",
         "SELECT DISTINCT [t].[x] FROM [t] ORDER BY T.X ASC"},
        {"select x from t group by y", nullptr},
        {"select x from t group by x order by y", nullptr},
        {"select x from t group by x order by x desc", nullptr},
        {"select t.x from t group by x", nullptr},
        {"select x, y from t group by x", nullptr},
        {"select count(x) from t group by x", nullptr},
        {"select x from t where x > 1 group by x", nullptr},
        {"select x from t group by x having count(*) > 1", nullptr},
        {"select x from t, u group by x", nullptr},
        {"select x from t group by x; delete from t", nullptr},
        {"select distinct x from t group by x", nullptr},
        {"select * from t group by x", nullptr},
    };
    for (const Case& c : cases) {
        const auto distinct = sql::groupByAsDistinct(c.sql);
        if (c.distinct) {
            EXPECT_EQ(distinct, std::optional<std::string>(c.distinct)) << c.sql;
            // translate must apply the same rewrite by itself, and return the text untouched when
            // there is none.
            EXPECT_EQ(sql::translate(c.sql), c.distinct) << c.sql;
        } else {
            EXPECT_FALSE(distinct) << c.sql;
            EXPECT_EQ(sql::translate(c.sql), c.sql) << c.sql;
        }
    }
}

// The columns a "select * from" text is ordered by sort as a reader reads
// them; every other text keeps its order, and its index, as written.
TEST(DaoSql, OrderedColumnsOfASelectAllSortAsRead) {
    struct Case {
        const char* sql;
        const char* translated;
    };
    // The collation goes after each column and before its direction, so "[a b] DESC" becomes "[a
    // b] COLLATE reading DESC". Only the outermost order clause counts: an "order by" inside a
    // quoted text or a subquery is passed over. A collation already given, a column number, a
    // limit or an expression leaves the whole text alone. The last case is no "select * from", so
    // it becomes DISTINCT without a collation.
    const Case cases[] = {
        {"select * from aéroports  order by ville",
         "select * from aéroports  order by ville COLLATE reading"},
        {"select * from aéroports  where (activé = true) order by ville",
         "select * from aéroports  where (activé = true) order by ville COLLATE reading"},
        {"SELECT * FROM t ORDER BY [a b] DESC, t.c;",
         "SELECT * FROM t ORDER BY [a b] COLLATE reading DESC, t.c COLLATE reading;"},
        {"select * from t where x = 'order by y' order by z",
         "select * from t where x = 'order by y' order by z COLLATE reading"},
        {"select * from t where x in (select y from u order by y) order by z asc",
         "select * from t where x in (select y from u order by y) order by z COLLATE reading asc"},
        // Left as written.
        {"select * from t order by x collate nocase", "select * from t order by x collate nocase"},
        {"select * from t order by 2", "select * from t order by 2"},
        {"select * from t order by x limit 3", "select * from t order by x limit 3"},
        {"select * from t order by lower(x)", "select * from t order by lower(x)"},
        {"select * from aéroports  ", "select * from aéroports  "},
        {"select x from t order by x", "select x from t order by x"},
        {"select Brize.*, Format([HeureRelevé],'Short Time') AS HR from brize where numaéroport = "
         "1 order by Format([HeureRelevé],'Short Time')",
         "select Brize.*, Format([HeureRelevé],'Short Time') AS HR from brize where numaéroport = "
         "1 order by Format([HeureRelevé],'Short Time')"},
        {"SELECT Brize.DateRelevé From brize GROUP BY Brize.DateRelevé ORDER BY Brize.DateRelevé;",
         "SELECT DISTINCT Brize.DateRelevé FROM brize ORDER BY Brize.DateRelevé"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sql::translate(c.sql), c.translated) << c.sql;
    }
}

TEST(DaoSql, TextsCompareAsReadWithoutCaseOrAccents) {
    struct Case {
        const char* left;
        const char* right;
        int order; // -1, 0 or 1
    };
    // Letters are compared first without case or accents, with ß read as ss, Œ as oe and Æ as ae:
    // "Straße" comes before "Strast" because s is before t. Only when that leaves a tie do the
    // bytes decide: "école" starts with 0xC3 and so follows "Ecole", which starts with 0x45.
    const Case cases[] = {
        {"biarritz", "Bordeaux", -1},
        {"Brest", "biarritz", 1},
        {"Évreux", "Brest", 1},
        {"Évreux", "Lyon", -1},
        {"Zurich", "Évreux", 1},
        {"école", "Ecole", 1},  // equal but for accents and case: byte order
        {"Ecole", "ecole", -1}, // 'E' before 'e'
        {"Paris", "Paris", 0},
        {"", "a", -1},
        {"Montréal", "Montreuil", -1},
        {"Çà", "ca", 1},
        {"Straße", "Strasse", 1},
        {"Strasse", "Straße", -1},
        {"Straße", "Strast", -1}, // ß reads ss
        {"Œuf", "Oeuf", 1},
        {"Œuf", "Ofa", -1},
        {"Ærø", "Aero", 1},
        {"Ærø", "Aerp", -1},
        {"Łódź", "Lodz", 1},
        {"Łódź", "Loe", -1},
        {"Ÿ", "z", -1},
        {"x×y", "xay", 1},         // no letter: compares as it stands
        {"a\xff", "a\xc3\xa9", 1}, // a stray byte after every character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sql::compareAsRead(c.left, c.right), c.order) << c.left << " " << c.right;
        // Swapping the texts must reverse the sign; std::sort below relies on a consistent order.
        EXPECT_EQ(sql::compareAsRead(c.right, c.left), -c.order) << c.right << " " << c.left;
    }
    // The list starts in plain byte order, with the lower-case and the accented name last, so
    // those two have to move for the test to pass.
    std::vector<std::string> cities = {"Bordeaux", "Brest",  "Lyon",     "Nice",
                                       "Paris",    "Zurich", "biarritz", "Évreux"};
    std::sort(cities.begin(), cities.end(), [](const std::string& a, const std::string& b) {
        return sql::compareAsRead(a, b) < 0;
    });
    EXPECT_EQ(cities, (std::vector<std::string>{"biarritz", "Bordeaux", "Brest", "Évreux", "Lyon",
                                                "Nice", "Paris", "Zurich"}));
}

TEST(DaoSql, CriteriaGrammar) {
    struct Case {
        const char* criteria;
        const char* field;
        std::variant<double, std::string> value;
    };
    // A criterion is a field name, one "=" and either a plain number, kept as a double, or a text
    // in single quotes. Blanks and tabs around the parts are skipped, and the field loses its
    // brackets but keeps its case. Two quotes inside a text stand for one, so 'LF''PG' is LF'PG,
    // and quotes, "or" and "=" within the text remain part of one value.
    const Case good[] = {
        {"idx = 5", "idx", 5.0},
        {"idx=5", "idx", 5.0},
        {"  IDX  =\t 5  ", "IDX", 5.0},
        {"[idx] = -5", "idx", -5.0},
        {"idx = +5.5", "idx", 5.5},
        {"IDA = 'LFPG'", "IDA", std::string("LFPG")},
        {"IDA = ''", "IDA", std::string()},
        {"IDA = 'LF''PG'", "IDA", std::string("LF'PG")},
        {"IDA = ''' or ''''='''", "IDA", std::string("' or ''='")},
        {"aéroport = 'Mérignac'", "aéroport", std::string("Mérignac")},
        {"IDA = 'a = 1'", "IDA", std::string("a = 1")},
    };
    for (const Case& c : good) {
        const auto parsed = sql::parseCriteria(c.criteria);
        EXPECT_EQ(parsed.field, c.field) << c.criteria;
        EXPECT_EQ(parsed.value, c.value) << c.criteria;
    }
    // The whole text must be used up: a second condition, a semicolon or even a line end after the
    // value is an error. Numbers have no exponent, and double quotes do not enclose a text.
    const char* bad[] = {
        "",
        "idx",
        "idx =",
        "= 5",
        "idx == 5",
        "idx > 5",
        "idx 5",
        "5 = idx",
        "idx = 5 or 1 = 1",
        "idx = 5;",
        "idx = 5e2",
        "idx = 1.2.3",
        "idx = -",
        "IDA = LFPG",
        "IDA = 'LFPG",
        "IDA = 'LF'PG'",
        "IDA = 'LFPG' or 'a' = 'a'",
        "IDA = \"LFPG\"",
        "[idx = 5",
        "[] = 5",
        "idx = 5\n",
    };
    for (const char* criteria : bad) {
        EXPECT_EQ(failureOf([&] { sql::parseCriteria(criteria); }), number::CriteriaSyntax)
            << criteria;
    }
}

// Only A to Z are folded. "Aéroports" matches because its é is the same bytes on both sides, while
// É and é differ. A trailing blank counts as part of the name.
TEST(DaoSql, NamesMatchWithoutAsciiCase) {
    EXPECT_TRUE(sql::sameName("Aéroports", "aéroports"));
    EXPECT_TRUE(sql::sameName("IDA", "ida"));
    EXPECT_TRUE(sql::sameName("NumAéroport", "numaéroport"));
    EXPECT_FALSE(sql::sameName("aéroport", "aÉroport")); // beyond ASCII, exact, as the engine
    EXPECT_FALSE(sql::sameName("idx", "idx "));
}

} // namespace
