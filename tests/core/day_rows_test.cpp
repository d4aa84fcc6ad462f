/*
 * Checks how stored reports are read back from the brize table, either as one airport's rows for a
 * chosen day or as the list of dates to choose from. store() writes a row through a connection of
 * its own; day() and dates() then read through the fixture's formDatabase and formRecordset, which
 * must be closed afterwards, even on failure. A text from the date list is the input of the day
 * query, so both must agree on the form of a date.
 */
#include "core/day_rows.h"

#include "core/sources.h"
#include "platform/dao.h"
#include "platform/failure.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>

namespace {

using dao::Database;
using dao::Recordset;
using dao::RecordsetType;
using dao::Value;

constexpr int Lyon = 2; // LFLL among the starter airports

using test_support::failureOf;

// The suite's name is part of the result, so tests of the same name in two suites would still get
// different database names.
std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("daydata-") + info->test_suite_name() + "-" + info->name();
}

class DayDataTest : public ::testing::Test {
protected:
    DayDataTest() : file(test_support::freshDatabase(testName())) {}

    // A row as the received-report path writes it (NumAéroport), or the typed
    // path (lieu, no airport number) when airport is 0. The date is day first,
    // as DecodeMetaf writes it.
    void store(int airport, const std::string& date, const std::string& time,
               const std::function<void(Recordset&)>& more = {}) const {
        Database db = Database::Open(file);
        Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
        rs.AddNew();
        if (airport != 0) {
            rs.setField("NumAéroport", airport);
        } else {
            rs.setField("lieu", "Lyon - Saint-Exupéry");
        }
        rs.setField("daterelevé", date);
        rs.setField("heurerelevé", time);
        rs.setField("forcenoeuds", 13);
        rs.setField("orientationdegré", "220");
        rs.setField("METAF", "LFLL " + time);
        // Runs after the defaults are set and before the row is stored, so a test can replace a
        // default as well as fill further fields.
        if (more) {
            more(rs);
        }
        rs.Update();
    }

    std::vector<DayRow> day(int airport, const std::string& chosenDate) {
        return readDay(formDatabase, formRecordset, file, airport, chosenDate);
    }

    // The given day stands in for today and matters only when the table has no date to list; the
    // default is good enough for tests that store dated rows.
    DateList dates(const dao::Date& today = {2024, 3, 9}) {
        return readDateList(formDatabase, formRecordset, file, today);
    }

    void expectClosed() const {
        EXPECT_FALSE(formDatabase.isOpen());
        EXPECT_FALSE(formRecordset.isOpen());
    }

    std::filesystem::path file;
    Database formDatabase;
    Recordset formRecordset;
};

// A row without a time shows as "-", so it keeps its place in the comparison instead of vanishing
// from it.
std::vector<std::string> timesOf(const std::vector<DayRow>& rows) {
    std::vector<std::string> times;
    for (const auto& row : rows) {
        times.push_back(row.heurerelevéText.value_or("-"));
    }
    return times;
}

// ---- the day

TEST_F(DayDataTest, TheDayQueryFindsOneAirportsRowsOfTheDateInTimeOrder) {
    // The four matching rows are stored out of time order, so the expected order can't come from
    // the order of storing. Midnight and 23:50 mark the two ends of the day.
    store(Lyon, "02/12/2003", "10:30");
    store(Lyon, "02/12/2003", "09:00");
    store(Lyon, "02/12/2003", "23:50");
    store(Lyon, "02/12/2003", "00:00");
    store(Lyon, "03/12/2003", "09:30"); // another date
    store(Lyon, "12/02/2003", "09:30"); // the same digits the other way round
    store(1, "02/12/2003", "09:15");    // another airport
    store(0, "02/12/2003", "09:45");    // a typed row: no airport number

    const auto rows = day(Lyon, "02/12/2003");
    EXPECT_EQ(timesOf(rows),
              (std::vector<std::string>{"00:00:00", "09:00:00", "10:30:00", "23:50:00"}));
    expectClosed();
    EXPECT_TRUE(day(Lyon, "04/12/2003").empty());
}

// The chooser's texts come from the date list; each must bring back its own
// day, also past the years a two-digit year reaches (1930 to 2029).
TEST_F(DayDataTest, EveryChooserTextReadsBackAsItsDate) {
    // Already in date order, so it serves both as the input and as the expected list. Its dates
    // lie on both sides of 1930 and of 2029, where a year cut to two digits would come back in the
    // wrong century.
    const std::vector<std::string> stored = {"15/06/1925", "31/12/1929", "01/01/1930",
                                             "31/12/1999", "01/01/2000", "29/02/2004",
                                             "31/12/2029", "01/01/2030", "02/12/2103"};
    for (const auto& date : stored) {
        // The date is also stored as the METAF text, which shows whether the row that comes back
        // is the one stored for that date.
        store(Lyon, date, "12:00", [&](Recordset& rs) { rs.setField("METAF", date); });
    }
    const DateList list = dates();
    ASSERT_EQ(list.items, stored);
    for (const auto& item : list.items) {
        const auto rows = day(Lyon, item);
        ASSERT_EQ(rows.size(), 1u) << item;
        EXPECT_EQ(rows[0].daterelevé, item);
        EXPECT_EQ(rows[0].METAF, item);
    }
}

TEST_F(DayDataTest, EveryFieldReachesTheRowAndNullStaysNull) {
    // Negative numbers, a direction of "0" and texts with outer spaces must arrive unchanged:
    // nothing is trimmed, and a zero or negative value isn't taken for a missing one.
    store(Lyon, "02/12/2003", "10:30", [](Recordset& rs) {
        rs.setField("forcenoeuds", -3);
        rs.setField("orientationdegré", "0");
        rs.setField("forcerafale", 25);
        rs.setField("brizevariable", true);
        rs.setField("secteur1", 180);
        rs.setField("secteur2", 240);
        rs.setField("visibilité", "Visibility 10 Km or more");
        rs.setField("temps", " pluie ");
        rs.setField("nuage", " Few clouds at 1600 ft");
        rs.setField("température", -5);
        rs.setField("pression", 1015);
    });
    // Only what both writers always fill; the rest is Null.
    {
        Database db = Database::Open(file);
        Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
        rs.AddNew();
        rs.setField("NumAéroport", Lyon);
        rs.setField("daterelevé", "02/12/2003");
        rs.setField("heurerelevé", "11:00");
        rs.Update();
    }

    const auto rows = day(Lyon, "02/12/2003");
    ASSERT_EQ(rows.size(), 2u);
    // Rows come in time order, so the full row of 10:30 is the first and the bare one of 11:00 the
    // second.
    const DayRow& full = rows[0];
    EXPECT_EQ(full.daterelevé, "02/12/2003");
    ASSERT_TRUE(full.heurerelevé);
    EXPECT_EQ(full.heurerelevé->hour, 10);
    EXPECT_EQ(full.heurerelevé->minute, 30);
    EXPECT_EQ(full.heurerelevéText, "10:30:00");
    EXPECT_EQ(full.forcenoeuds, -3);
    EXPECT_EQ(full.orientationdegré, "0");
    EXPECT_EQ(full.forcerafale, 25);
    EXPECT_EQ(full.brizevariable, true);
    EXPECT_EQ(full.secteur1, 180);
    EXPECT_EQ(full.secteur2, 240);
    EXPECT_EQ(full.visibilité, "Visibility 10 Km or more");
    EXPECT_EQ(full.temps, " pluie ");
    EXPECT_EQ(full.nuage, " Few clouds at 1600 ft");
    EXPECT_EQ(full.température, -5);
    EXPECT_EQ(full.pression, 1015);
    EXPECT_EQ(full.METAF, "LFLL 10:30");

    const DayRow& bare = rows[1];
    EXPECT_EQ(bare.heurerelevéText, "11:00:00");
    EXPECT_FALSE(bare.forcenoeuds);
    EXPECT_FALSE(bare.orientationdegré);
    EXPECT_FALSE(bare.forcerafale);
    EXPECT_FALSE(bare.brizevariable);
    EXPECT_FALSE(bare.secteur1);
    EXPECT_FALSE(bare.secteur2);
    EXPECT_FALSE(bare.visibilité);
    EXPECT_FALSE(bare.temps);
    EXPECT_FALSE(bare.nuage);
    EXPECT_FALSE(bare.température);
    EXPECT_FALSE(bare.pression);
    EXPECT_FALSE(bare.METAF);
}

TEST_F(DayDataTest, AFieldItsColumnCannotHoldFailsTheDayAndClosesTheFile) {
    store(Lyon, "02/12/2003", "10:30");
    {
        // Writes past dao, straight into the file. SQLite keeps a text that it can't convert even
        // in a number column, so the row then holds a value that its field can't be read as.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        // Closes the raw connection at the end of the block, before day() opens the file.
        const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
        ASSERT_EQ(
            sqlite3_exec(raw, "UPDATE brize SET forcenoeuds = 'strong'", nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    EXPECT_EQ(failureOf([&] { day(Lyon, "02/12/2003"); }), failure_number::TypeMismatch);
    expectClosed();
}

TEST_F(DayDataTest, AMissingFileFailsAtItsFirstStepAndLeavesNothingOpen) {
    // The fixture's constructor has already made the file, so it has to be removed first. Both
    // readers must then fail on opening and leave the two variables closed.
    std::filesystem::remove(file);
    EXPECT_EQ(failureOf([&] { day(Lyon, "02/12/2003"); }), dao::failure_number::FileNotFound);
    expectClosed();
    EXPECT_EQ(failureOf([&] { dates(); }), dao::failure_number::FileNotFound);
    expectClosed();
}

// ---- the date list

TEST_F(DayDataTest, TheDateListHoldsEveryDateOldestFirstAndMarksTheNewest) {
    // Two dates are stored twice, once by two airports and once at two times, yet each is listed
    // once. Sorted as text, 01/11/2004 would come first; as a date it is the newest and comes
    // last.
    store(Lyon, "16/12/2003", "10:00");
    store(Lyon, "02/12/2003", "10:00");
    store(1, "02/12/2003", "11:00");
    store(Lyon, "01/11/2004", "10:00");
    store(Lyon, "16/12/2003", "11:00");

    const DateList list = dates();
    EXPECT_EQ(list.items, (std::vector<std::string>{"02/12/2003", "16/12/2003", "01/11/2004"}));
    // The Tag is the position of the newest date, counted from 0 and kept as text: three items
    // give "2".
    EXPECT_EQ(list.Tag, "2");
    expectClosed();
}

TEST_F(DayDataTest, AnEmptyTableListsTodayAlone) {
    const DateList list = dates({2024, 3, 9});
    EXPECT_EQ(list.items, std::vector<std::string>{"09/03/2024"});
    EXPECT_EQ(list.Tag, "0");
    // Today's text reads back as a date for the day query, which finds nothing.
    EXPECT_TRUE(day(Lyon, list.items[0]).empty());
}

TEST_F(DayDataTest, DatesOfTypedRowsOnlyAreListedThoughTheGraphShowsNothing) {
    store(Lyon, "02/12/2003", "10:00");
    // The date list takes dates from rows with or without an airport number, but the day query
    // asks for one number. The date of a typed row is thus offered, and even marked as the newest,
    // while the day itself is empty.
    store(0, "05/12/2003", "10:00");
    const DateList list = dates();
    EXPECT_EQ(list.items, (std::vector<std::string>{"02/12/2003", "05/12/2003"}));
    EXPECT_EQ(list.Tag, "1");
    EXPECT_TRUE(day(Lyon, "05/12/2003").empty());
}

TEST_F(DayDataTest, ARowWithoutADateAddsNoItem) {
    {
        Database db = Database::Open(file);
        Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
        rs.AddNew();
        rs.setField("NumAéroport", Lyon);
        rs.setField("heurerelevé", "10:00");
        rs.Update();
    }
    // A table whose only row has no date is treated like an empty one, so today is listed. Once a
    // dated row exists, today's entry gives way to it.
    EXPECT_EQ(dates({2024, 3, 9}).items, std::vector<std::string>{"09/03/2024"});
    store(Lyon, "02/12/2003", "10:00");
    const DateList list = dates();
    EXPECT_EQ(list.items, std::vector<std::string>{"02/12/2003"});
    EXPECT_EQ(list.Tag, "0");
}

TEST(DateText, IsDayMonthAndFourDigitYear) {
    // The parts go in as year, month, day and come out the other way round, with day and month
    // filled up to two digits.
    EXPECT_EQ(dateText({2003, 12, 2}), "02/12/2003");
    EXPECT_EQ(dateText({1999, 1, 31}), "31/01/1999");
    // The clock's own date, once turned into text, must be accepted by the day query.
    EXPECT_NO_THROW(dayQueryText(1, dateText(computerDate())));
}

} // namespace
