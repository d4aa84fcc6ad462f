/*
 * Runs the dao layer against real SQLite files and checks queries, edits, conversions, failure
 * numbers, transactions, locking and query plans. A DaoTest fixture takes a fresh database file;
 * the test opens it as a Database, stores rows through a Recordset (or through raw SQLite for bulk
 * rows) and reads them back through a new Recordset. Steps expected to fail run inside failureOf,
 * which yields the failure's number, or 0 when nothing failed. Where the layer itself could hide
 * the answer, as with stored forms, locks and plans, the same file is opened directly with
 * sqlite3. Many expected numbers rest on the starter rows: airports with idx 1 to 11, four of them
 * active, and an empty brize table.
 */
#include "platform/dao.h"

#include "platform/dao_sql.h"
#include "platform/failure.h"
#include "tests/support/test_support.h"
#include "tools/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using dao::Database;
using dao::Date;
using dao::Recordset;
using dao::RecordsetType;
using dao::Time;
using dao::Value;
namespace number = dao::failure_number;

// The source texts the program opens, exactly as it writes them.
const char* const AllAirports = "select * from aéroports  ";
// The filter passes four of the eleven starter airports (Bordeaux, Lyon, Nice and Paris - Charles
// de Gaulle), which is where the counts of 4, and of 3 after one is switched off, come from.
const char* const ActiveAirports = "select * from aéroports  where (activé = true) order by ville";
const char* const AirportsByCity = "select * from aéroports  order by ville";
// Grouping with no aggregate gives one row per distinct date. The order is oldest first because a
// date is stored year first, as 2003-12-02, so sorting the stored text sorts the calendar.
const char* const DateList =
    "SELECT Brize.DateRelevé From brize GROUP BY Brize.DateRelevé ORDER BY Brize.DateRelevé;";

// The day graph's text: the date written month first, two-digit year.
std::string dayQuery(int airport, const std::string& monthFirstDate) {
    // The # literal is read month first, while reports are assigned day first: "12/02/03" here
    // finds the row stored from "02/12/2003". Sorting by the formatted time gives clock order
    // because its hours have two digits, so "08:00" comes before "10:00".
    return "select Brize.*, Format([HeureRelevé],'Short Time') AS HR from brize where "
           "numaéroport = " +
           std::to_string(airport) + " and daterelevé = #" + monthFirstDate +
           "# order by Format([HeureRelevé],'Short Time')";
}

std::string monthQuery(int airport, int month, const std::string& year) {
    // The month and the year go in as bare numbers and are compared with the view's numeric mois
    // and annee. The year arrives as text and gets no quotes, so it has to consist of digits.
    return "select [Heure de pointe selon brize].* from [Heure de pointe selon brize] where "
           "numaéroport = " +
           std::to_string(airport) + " and mois = " + std::to_string(month) + " and annee=" + year;
}

// A code quoted as the lookups quote it: every quote doubled.
std::string codeCriteria(const std::string& code) {
    // The text is copied byte by byte and a second quote is added after a quote, so X'YZ becomes
    // IDA = 'X''YZ'. Working on bytes does not disturb accented text, since no byte of a
    // multi-byte UTF-8 character equals a quote.
    std::string quoted;
    for (const char c : code) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    return "IDA = '" + quoted + "'";
}

using test_support::failureOf;

// An empty result means the step finished without a Failure. An exception of another type is not
// caught here and fails the running test.
std::string failureText(const std::function<void()>& step) {
    try {
        step();
    } catch (const Failure& failure) {
        return failure.description();
    }
    return {};
}

// What a decoded report puts into a row; the two store paths write the same fields.
struct Report {
    // Day first, so this is the 2nd of December 2003. It agrees with the day group 02 in the METAF
    // text below, as the speed, direction, temperature and pressure agree with 22013KT, 22/06 and
    // Q1016.
    std::string date = "02/12/2003";
    // Without a value, setReportFields makes no assignment to heurerelevé at all, which is how a
    // test gets a row whose time stays Null.
    std::optional<std::string> time = "10:00";
    // A negative speed goes with variable wind. The sign is stored as given, and the monthly view
    // works with the magnitude: -15 counts as 15.
    int speed = 13;
    std::string direction = "220";
    int gust = 0;
    bool variable = false;
    // Unlike a missing time, a missing temperature or pressure is still assigned, as Null.
    std::optional<int> temperature = 22;
    std::optional<int> pressure = 1016;
    std::string metaf = "LFLL 021000Z 22013KT 9999 FEW016 22/06 Q1016";
};

// Works on a row that is already being added or edited: without AddNew or Edit before it, the
// first setField fails with UpdateWithoutEdit. It stores nothing itself; the caller sets the key
// fields that differ between the two paths and then calls Update.
void setReportFields(Recordset& rs, const Report& report) {
    rs.setField("daterelevé", report.date);
    if (report.time) {
        rs.setField("heurerelevé", *report.time);
    }
    // The cast happens before the layer sees the number, so a speed outside -32768 to 32767 would
    // wrap here instead of raising ConversionFailed. Tests of the range therefore call setField
    // directly with the wider number.
    rs.setField("forcenoeuds", static_cast<std::int16_t>(report.speed));
    rs.setField("orientationdegré", report.direction);
    rs.setField("forcerafale", static_cast<std::int16_t>(report.gust));
    rs.setField("brizevariable", report.variable);
    rs.setField("secteur1", static_cast<std::int16_t>(0));
    rs.setField("secteur2", static_cast<std::int16_t>(0));
    rs.setField("visibilité", "Visibility 10 Km or more");
    rs.setField("temps", "");
    rs.setField("nuage", " Few clouds at 1600 ft");
    // Both branches must be a Value for the conditional to compile. Value() is Null, which the
    // monthly view leaves out of its averages; a 0 would count as a real temperature.
    rs.setField("température", report.temperature ? Value(*report.temperature) : Value());
    rs.setField("pression", report.pressure ? Value(*report.pressure) : Value());
    rs.setField("METAF", report.metaf);
}

// The received-report path: NumAéroport first, never lieu.
void storeReceived(Database& db, int airport, const Report& report) {
    // A new dynaset for this one row. When Update refuses a duplicate, the Failure leaves before
    // Close is reached; the recordset ends with the scope and the same Database can store again,
    // as the duplicate tests do right afterwards.
    Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
    rs.AddNew();
    rs.setField("NumAéroport", airport);
    setReportFields(rs, report);
    rs.Update();
    rs.Close();
}

// The typed-line path: lieu first, never NumAéroport.
void storeTyped(Database& db, const std::string& place, const Report& report) {
    // With NumAéroport left unassigned, the column's default 0 is stored. Typed rows are then told
    // apart by lieu, and the day and month queries for a numbered airport do not find them.
    Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
    rs.AddNew();
    rs.setField("lieu", place);
    setReportFields(rs, report);
    rs.Update();
    rs.Close();
}

// The snapshot is opened for this one count, so the result reflects the table at the time of the
// call, including changes made in a transaction still open on the same Database. Table names match
// without regard to case: callers write both brize and Brize.
int countRows(Database& db, const std::string& table) {
    return db.OpenRecordset(table, RecordsetType::Snapshot).RecordCount();
}

class DaoTest : public ::testing::Test {
protected:
    DaoTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("dao-") + info->test_suite_name() + "-" + info->name();
        // A parameterized test has slashes in its suite and test names, as in Holds/HeldFileTest.
        // Left in, they would be taken as folder separators when the name becomes part of a path.
        for (char& c : name) {
            if (c == '/') {
                c = '-';
            }
        }
        file = test_support::freshDatabase(name);
    }

    // Each call makes a separate connection to the same file, so a test that needs two independent
    // users of the database calls it twice.
    Database open() const { return Database::Open(file); }

    // Set in the constructor body, before the members of a derived fixture are initialized.
    // MonthViewTest depends on that order, because its db member calls open().
    std::filesystem::path file;
};

// ---- every source of the index, as written

TEST_F(DaoTest, StoreMetafLooksTheAirportUpInTheAirportTable) {
    Database db = open();
    Recordset rs = db.OpenRecordset("Aéroports", RecordsetType::Dynaset);
    rs.FindFirst(codeCriteria("LFLL"));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.field("ville").text() + " - " + rs.field("aéroport").text(),
              "Lyon - Saint-Exupéry");
    // An unknown code raises no failure; NoMatch is the sign. It has to be asked before fields are
    // read, because the recordset stays on the row it was on, here still LFLL.
    rs.FindFirst(codeCriteria("ZZZZ"));
    EXPECT_TRUE(rs.NoMatch());
    rs.Close();
    db.Close();
}

// The report is assigned mostly as text and comes back by column type: "02/12/2003" as a Date,
// "10:00" as a Time with seconds 0, and the speed as a number. orientationdegré stays text, so it
// is compared with "220" and not with 220.
TEST_F(DaoTest, StoreMetafAddsATypedRow) {
    Database db = open();
    storeTyped(db, "Toulon - Hyères Le Palyvestre", Report{});
    Recordset rs = db.OpenRecordset("Brize", RecordsetType::Snapshot);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.field("NumAéroport"), Value(0)); // the column's default
    EXPECT_EQ(rs.field("lieu"), Value("Toulon - Hyères Le Palyvestre"));
    EXPECT_EQ(rs.field("daterelevé"), Value(Date{2003, 12, 2}));
    EXPECT_EQ(rs.field("heurerelevé"), Value(Time{10, 0, 0}));
    EXPECT_EQ(rs.field("forcenoeuds"), Value(13));
    EXPECT_EQ(rs.field("orientationdegré"), Value("220"));
    EXPECT_EQ(rs.field("forcerafale"), Value(0));
    EXPECT_EQ(rs.field("brizevariable"), Value(false));
    EXPECT_EQ(rs.field("secteur1"), Value(0));
    EXPECT_EQ(rs.field("visibilité"), Value("Visibility 10 Km or more"));
    EXPECT_EQ(rs.field("temps"), Value(""));
    EXPECT_EQ(rs.field("nuage"), Value(" Few clouds at 1600 ft"));
    EXPECT_EQ(rs.field("température"), Value(22));
    EXPECT_EQ(rs.field("pression"), Value(1016));
    EXPECT_EQ(rs.field("METAF"), Value(Report{}.metaf));
}

TEST_F(DaoTest, AirportIndexFindsTheNumberOfACode) {
    Database db = open();
    Recordset rs = db.OpenRecordset(AllAirports, RecordsetType::Snapshot);
    EXPECT_EQ(rs.RecordCount(), 11);
    rs.FindFirst(codeCriteria("LFBD"));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.field("idx").toInt32(), 3);
    rs.FindFirst(codeCriteria("lfbd")); // codes compare exactly
    EXPECT_TRUE(rs.NoMatch());
}

TEST_F(DaoTest, FillAirportListReadsTheActiveAirportsByCity) {
    Database db = open();
    Recordset rs = db.OpenRecordset(ActiveAirports, RecordsetType::Snapshot);
    std::vector<std::string> items;
    std::vector<std::string> preferred;
    for (; !rs.isEOF(); rs.MoveNext()) {
        // text() gives an empty string for Null as well, so one test covers both a missing and an
        // empty forecast code.
        const bool hasCode = !rs.field("codeforecast").text().empty();
        items.push_back((hasCode ? " * " : "   ") + rs.field("ville").text() + " - " +
                        rs.field("aéroport").text());
        // boolean() yields an optional; value_or(false) makes a row without a value count as not
        // preferred instead of dereferencing nothing.
        if (rs.field("préféré").boolean().value_or(false)) {
            preferred.push_back(rs.field("IDA").text());
        }
        EXPECT_GT(rs.field("idx").toInt32().value_or(0), 0);
    }
    // Bordeaux has a Null code and lists with three blanks, like an empty one.
    EXPECT_EQ(items,
              (std::vector<std::string>{"   Bordeaux - Mérignac", " * Lyon - Saint-Exupéry",
                                        " * Nice - Côte d'Azur", " * Paris - Charles de Gaulle"}));
    EXPECT_EQ(preferred, std::vector<std::string>{"LFLL"});
}

TEST_F(DaoTest, ReceivedReportIsStoredWithItsAirportNumber) {
    Database db = open();
    storeReceived(db, 2, Report{});
    Recordset rs = db.OpenRecordset("Brize", RecordsetType::Snapshot);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.field("NumAéroport"), Value(2));
    EXPECT_EQ(rs.field("lieu"), Value("")); // default, so received rows compare on it
    EXPECT_EQ(rs.field("daterelevé").text(), "02/12/2003");
    EXPECT_EQ(rs.field("heurerelevé").text(), "10:00:00");
}

TEST_F(DaoTest, DayQueryReadsOneAirportsDayInTimeOrderForwardAndBack) {
    Database db = open();
    // Stored out of clock order on purpose: if the query returned rows as inserted, the list would
    // start with 12:30. The two further reports, one for the next day and one for airport 1, must
    // be filtered out.
    for (const char* time : {"12:30", "08:00", "10:00"}) {
        Report report;
        report.time = time;
        storeReceived(db, 2, report);
    }
    Report otherDay;
    otherDay.date = "03/12/2003";
    storeReceived(db, 2, otherDay);
    storeReceived(db, 1, Report{});

    Recordset rs = db.OpenRecordset(dayQuery(2, "12/02/03"), RecordsetType::Snapshot);
    std::vector<std::string> times;
    for (; !rs.isEOF(); rs.MoveNext()) {
        times.push_back(rs.field("HR").text());
        EXPECT_EQ(rs.field("NumAéroport"), Value(2));
        EXPECT_EQ(rs.field("METAF"), Value(Report{}.metaf));
    }
    EXPECT_EQ(times, (std::vector<std::string>{"08:00", "10:00", "12:30"}));
    // The loop ended at EOF, one place after the last row, so the first step back lands on 12:30.
    // Two more reach 08:00 and a fourth reaches BOF, where EOF must be false because the recordset
    // has rows.
    rs.MovePrevious();
    EXPECT_EQ(rs.field("heurerelevé"), Value(Time{12, 30, 0}));
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_EQ(rs.field("heurerelevé"), Value(Time{8, 0, 0}));
    rs.MovePrevious();
    EXPECT_TRUE(rs.isBOF());
    EXPECT_FALSE(rs.isEOF());
}

TEST_F(DaoTest, AirportPictureFindsTheCodeOfANumber) {
    Database db = open();
    Recordset rs = db.OpenRecordset(AllAirports, RecordsetType::Snapshot);
    // Column names are matched without regard to case, both in criteria and in field(): the code
    // is read as ida here and as IDA elsewhere.
    rs.FindFirst("idx = 3");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.field("ida").text(), "LFBD");
}

TEST_F(DaoTest, DateListGivesEveryDateOnceOldestFirst) {
    Database db = open();
    Report report;
    // These dates tell calendar order from text order. Sorted as day-first text, 05/01/2004 would
    // come before 31/12/2003; sorted as dates, it comes last.
    for (const char* date : {"05/01/2004", "02/12/2003", "31/12/2003"}) {
        report.date = date;
        storeReceived(db, 2, report);
    }
    // After the loop the report still carries 31/12/2003, so this adds a second row for that date,
    // from another airport at another time. The date must still be listed once.
    report.time = "11:00";
    storeReceived(db, 1, report);
    report.date = "15/06/2003";
    storeTyped(db, "Toulon - Hyères Le Palyvestre", report);

    Recordset rs = db.OpenRecordset(DateList, RecordsetType::Snapshot);
    std::vector<std::string> dates;
    for (; !rs.isEOF(); rs.MoveNext()) {
        dates.push_back(rs.field("DateRelevé").text());
        // date() yields an optional, so this checks that the grouped column still comes back as a
        // Date and has not turned into plain text.
        EXPECT_TRUE(rs.field("daterelevé").date());
    }
    // The typed row's date is listed too.
    EXPECT_EQ(dates,
              (std::vector<std::string>{"15/06/2003", "02/12/2003", "31/12/2003", "05/01/2004"}));
}

TEST_F(DaoTest, EmptyDateListIsEmpty) {
    Database db = open();
    Recordset rs = db.OpenRecordset(DateList, RecordsetType::Snapshot);
    // An empty recordset is at both ends at once. Loops that test isEOF first therefore need no
    // separate check for emptiness.
    EXPECT_TRUE(rs.isEOF());
    EXPECT_TRUE(rs.isBOF());
    EXPECT_EQ(rs.RecordCount(), 0);
}

TEST_F(DaoTest, AirportEditorLoadReadsEveryAirportByCity) {
    Database db = open();
    Recordset rs = db.OpenRecordset(AirportsByCity, RecordsetType::Snapshot);
    std::vector<std::string> cities;
    int active = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        cities.push_back(rs.field("ville").text());
        active += rs.field("activé").boolean().value_or(false) ? 1 : 0;
    }
    EXPECT_EQ(cities.size(), 11u);
    // std::is_sorted compares bytes, which matches the layer's order as long as case and accents
    // do not decide the order of the starter cities. The order that ignores both has its own test
    // further down, with biarritz and Évreux.
    EXPECT_TRUE(std::is_sorted(cities.begin(), cities.end()));
    EXPECT_EQ(active, 4);
}

TEST_F(DaoTest, AirportEditorValidateWritesEveryListedRow) {
    Database db = open();
    {
        Recordset rs = db.OpenRecordset(AirportsByCity, RecordsetType::Dynaset);
        // Make Toulon (6) the only active and preferred airport.
        for (int idx = 1; idx <= 11; ++idx) {
            // Rows are found by idx because the recordset is sorted by city. Each search starts
            // from the first row, so it does not matter where the previous update left the cursor.
            rs.FindFirst("idx = " + std::to_string(idx));
            ASSERT_FALSE(rs.NoMatch());
            rs.Edit();
            rs.setField("activé", idx == 6);
            // idx is read while the edit is open: a field that has not been assigned still gives
            // the row's own value. For idx 6 the text is "6" and the flag becomes true; the other
            // ten become false.
            rs.setField("préféré", rs.field("idx").text() == "6");
            rs.Update();
        }
        rs.FindFirst("idx = 6");
        EXPECT_EQ(rs.field("activé"), Value(true)); // the recordset sees its own edits
        rs.Close();
    }
    // A new query on the same database, opened after the dynaset is closed, shows what was really
    // stored. Exactly one row proves both halves: Toulon was switched on and the four airports
    // active before were switched off.
    Recordset check = db.OpenRecordset(ActiveAirports, RecordsetType::Snapshot);
    ASSERT_EQ(check.RecordCount(), 1);
    EXPECT_EQ(check.field("IDA"), Value("LFTH"));
    EXPECT_EQ(check.field("préféré"), Value(true));
    EXPECT_EQ(check.field("aéroport"), Value("Hyères Le Palyvestre")); // untouched fields stay
}

TEST_F(DaoTest, AddFormCountsAndFindsAnAirport) {
    Database db = open();
    Recordset rs = db.OpenRecordset(AirportsByCity, RecordsetType::Dynaset);
    // RecordCount gives the full count straight after opening; no MoveLast is needed first to make
    // the dynaset visit its rows.
    EXPECT_EQ(rs.RecordCount(), 11);
    rs.FindFirst("idx = 1");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.field("IDA"), Value("LFPG"));
}

TEST_F(DaoTest, AddFormConfirmAppendsAnAirport) {
    Database db = open();
    {
        Recordset rs = db.OpenRecordset(AirportsByCity, RecordsetType::Dynaset);
        rs.AddNew();
        rs.setField("IDA", "LFMT");
        rs.setField("aéroport", "Fréjorgues");
        rs.setField("timezone", "+12");
        rs.setField("ville", "Montpellier");
        rs.setField("activé", true);
        rs.setField("préféré", false);
        rs.Update();
        // The added row belongs to the open recordset as soon as Update returns: the count goes
        // from 11 to 12 and FindFirst can reach it. idx was not assigned, and the number the
        // database chose is readable at once.
        EXPECT_EQ(rs.RecordCount(), 12);
        rs.FindFirst(codeCriteria("LFMT"));
        ASSERT_FALSE(rs.NoMatch());
        EXPECT_EQ(rs.field("idx"), Value(12)); // assigned by the database
        rs.Close();
    }
    // Opened from the table this time, so the values come from storage and not from the recordset
    // that added them. codeforecast was never assigned and is expected to be Null, not an empty
    // text.
    Recordset rs = db.OpenRecordset("Aéroports", RecordsetType::Snapshot);
    rs.FindFirst("idx = 12");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.field("timezone"), Value("+12"));
    EXPECT_EQ(rs.field("activé"), Value(true));
    EXPECT_EQ(rs.field("préféré"), Value(false));
    EXPECT_TRUE(rs.field("codeforecast").isNull());
}

TEST_F(DaoTest, ForecastReadsTheCodeOfTheListedAirport) {
    Database db = open();
    Recordset rs = db.OpenRecordset("Aéroports", RecordsetType::Dynaset);
    rs.FindFirst("IDX = 2");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.field("ville"), Value("Lyon"));
    EXPECT_EQ(rs.field("aéroport"), Value("Saint-Exupéry"));
    EXPECT_EQ(rs.field("codeforecast"), Value("fr/lyon"));
    // This second search moves on from Lyon to Bordeaux, the starter airport whose forecast code
    // is Null.
    rs.FindFirst("IDX = 3");
    EXPECT_TRUE(rs.field("codeforecast").isNull()); // counts as empty
    EXPECT_EQ(rs.field("codeforecast").text(), "");
}

// ---- the monthly view

class MonthViewTest : public DaoTest {
protected:
    // A negative speed also sets the variable flag, so one argument describes both. An absent
    // temperature or pressure reaches the table as Null, which lets a test leave a single
    // measurement out of a day's average.
    void store(int airport, const char* date, const char* time, int speed, const char* direction,
               std::optional<int> temperature, std::optional<int> pressure) {
        Report report;
        report.date = date;
        report.time = time;
        report.speed = speed;
        report.direction = direction;
        report.variable = speed < 0;
        report.temperature = temperature;
        report.pressure = pressure;
        storeReceived(db, airport, report);
    }

    // Opened during construction, after DaoTest has set file. store and the test body share this
    // one connection, so rows stored by one are read by the other without reopening.
    Database db = open();
};

TEST_F(MonthViewTest, MonthlyChartReadsOneRowPerObservedDay) {
    // The first day's three rows carry speeds 10, 15 (stored as -15) and 12, temperatures 5, 8 and
    // 9, and pressures 1010, none and 1014. The expectations below are worked out from these
    // numbers.
    store(2, "02/12/2003", "08:00", 10, "200", 5, 1010);
    store(2, "02/12/2003", "10:00", -15, "0", 8, std::nullopt); // variable 15 kt, no pressure
    store(2, "02/12/2003", "12:00", 12, "270", 9, 1014);
    store(2, "03/12/2003", "09:00", 7, "90", 3, std::nullopt);
    store(2, "03/12/2003", "15:00", 7, "120", std::nullopt, 0); // a tie; 0 is no pressure
    // The remaining rows are meant to be filtered out and blow at 30, 40 or 45 knots, well above
    // the expected maximum of 15. If one slipped into the first day's group, the maximum, the
    // average and the peak time would all show it.
    store(2, "30/11/2003", "09:00", 30, "10", 1, 1000);         // another month
    store(2, "02/12/2004", "09:00", 30, "10", 1, 1000);         // another year
    store(1, "02/12/2003", "09:00", 30, "10", 1, 1000);         // another airport
    store(0, "02/12/2003", "09:30", 40, "10", 1, 1000);         // unknown station
    Report typed;
    typed.speed = 45;
    storeTyped(db, "Toulon - Hyères Le Palyvestre", typed);

    Recordset rs = db.OpenRecordset(monthQuery(2, 12, "2003"), RecordsetType::Snapshot);
    ASSERT_EQ(rs.RecordCount(), 2);

    EXPECT_EQ(rs.field("numaéroport"), Value(2));
    EXPECT_EQ(rs.field("mois"), Value(12));
    EXPECT_EQ(rs.field("annee"), Value(2003));
    EXPECT_EQ(rs.field("daterelevé"), Value(Date{2003, 12, 2}));
    // (10 + 15 + 12) / 3 = 37/3, so the variable wind counts by magnitude. The maximum is then 15,
    // and heuredepointe and Orientation come from that same row: 10:00 and "0". The temperatures
    // give (5 + 8 + 9) / 3 = 22/3.
    EXPECT_DOUBLE_EQ(*rs.field("brizemoyen").number(), 37.0 / 3);
    EXPECT_EQ(rs.field("brizemaxi"), Value(15));
    EXPECT_EQ(rs.field("heuredepointe").text(), "10:00:00");
    EXPECT_EQ(rs.field("Orientation").text(), "0");
    EXPECT_DOUBLE_EQ(*rs.field("tempmoyen").number(), 22.0 / 3);
    EXPECT_EQ(rs.field("tempmaxi"), Value(9));
    EXPECT_EQ(rs.field("tempmini"), Value(5));
    // The row without a pressure is left out of both the sum and the count: (1010 + 1014) / 2 =
    // 1012.
    EXPECT_EQ(rs.field("pmoyen").number(), 1012.0);
    EXPECT_EQ(rs.field("pmaxi"), Value(1014));
    EXPECT_EQ(rs.field("pmini"), Value(1010));

    rs.MoveNext();
    // The extra parentheses around Date{...} are needed because the preprocessor splits macro
    // arguments at commas inside braces. Wrapping it in Value(...) protects the commas in the same
    // way.
    EXPECT_EQ(rs.field("daterelevé").date(), (Date{2003, 12, 3}));
    EXPECT_EQ(rs.field("brizemoyen").number(), 7.0);
    EXPECT_EQ(rs.field("heuredepointe").text(), "09:00:00"); // the earlier of a tie
    EXPECT_EQ(rs.field("Orientation").number(), 90.0);
    // One of the day's two rows has no temperature, so the average is that of the single value 3.
    EXPECT_EQ(rs.field("tempmoyen").number(), 3.0);
    EXPECT_TRUE(rs.field("pmoyen").isNull()); // a day without a pressure
    EXPECT_TRUE(rs.field("pmaxi").isNull());
    EXPECT_TRUE(rs.field("pmini").isNull());
}

TEST_F(MonthViewTest, ViewHasExactlyTheChartsColumns) {
    store(2, "02/12/2003", "08:00", 10, "200", 5, 1010);
    Recordset rs = db.OpenRecordset("Heure de pointe selon brize", RecordsetType::Snapshot);
    ASSERT_EQ(rs.RecordCount(), 1);
    // Asks for each column by name through the layer. EXPECT_NO_THROW lets the loop go on after a
    // missing one, so a single run names all that are absent.
    for (const char* column :
         {"numaéroport", "mois", "annee", "daterelevé", "brizemoyen", "brizemaxi", "heuredepointe",
          "tempmoyen", "tempmaxi", "tempmini", "pmoyen", "pmaxi", "pmini", "Orientation"}) {
        EXPECT_NO_THROW(rs.field(column)) << column;
    }
    // A column of the underlying table that the view does not pass on must be unknown here.
    EXPECT_EQ(failureOf([&] { rs.field("forcenoeuds"); }), number::FieldNotFound);
    // Fourteen columns, no more: raw check on the file.
    sqlite3* raw = nullptr;
    // The layer can be asked about one name at a time, so it cannot show that there is no
    // fifteenth column. SQLite can list what SELECT * yields, with names and order.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // Preparing is enough: the column names are known before a row is read. It also shows that the
    // view can be used on a connection with none of the layer's functions registered.
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT * FROM \"Heure de pointe selon brize\"", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    std::vector<std::string> names;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        // The name is copied into a string at once, because SQLite's pointer is no longer valid
        // after the statement is finalized. The statement in turn has to be finalized before the
        // connection is closed.
        names.emplace_back(sqlite3_column_name(statement, i));
    }
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    EXPECT_EQ(names,
              (std::vector<std::string>{"numaéroport", "mois", "annee", "daterelevé", "brizemoyen",
                                        "brizemaxi", "heuredepointe", "tempmoyen", "tempmaxi",
                                        "tempmini", "pmoyen", "pmaxi", "pmini", "Orientation"}));
}

TEST_F(MonthViewTest, MonthWithoutRowsIsEmpty) {
    store(2, "02/12/2003", "08:00", 10, "200", 5, 1010);
    EXPECT_EQ(db.OpenRecordset(monthQuery(2, 11, "2003"), RecordsetType::Snapshot).RecordCount(),
              0);
    // Month 0 and airport 0 are ordinary values to the query. They match nothing and give an empty
    // recordset, not a failure.
    EXPECT_EQ(db.OpenRecordset(monthQuery(2, 0, "2003"), RecordsetType::Snapshot).RecordCount(), 0);
    EXPECT_EQ(db.OpenRecordset(monthQuery(0, 12, "2003"), RecordsetType::Snapshot).RecordCount(),
              0);
}

// ---- the unique key

TEST_F(DaoTest, SameReceivedReportTwiceLeavesOneRow) {
    Database db = open();
    storeReceived(db, 2, Report{});
    // The duplicate is tried twice, once for the description and once for the number, since each
    // helper reports one of the two. Both tries are refused, so the count below is still 1. The
    // text is compared whole, so rewording the message breaks this test.
    const std::string description = failureText([&] { storeReceived(db, 2, Report{}); });
    EXPECT_EQ(description,
              "The changes you requested to the table were not successful because they would "
              "create duplicate values in the index, primary key, or relationship. Change the data "
              "in the field or fields that contain duplicate data, remove the index, or redefine "
              "the index to permit duplicate entries and try again.");
    EXPECT_EQ(failureOf([&] { storeReceived(db, 2, Report{}); }), number::DuplicateKey);
    EXPECT_EQ(countRows(db, "brize"), 1);

    // Another time, another airport or another date is another report.
    Report later;
    // Each of the next three reports differs from the first in one part of the key: the time, the
    // airport, then the date. With the original that makes 4 rows.
    later.time = "10:30";
    storeReceived(db, 2, later);
    storeReceived(db, 1, Report{});
    Report nextDay;
    nextDay.date = "03/12/2003";
    storeReceived(db, 2, nextDay);
    EXPECT_EQ(countRows(db, "brize"), 4);
}

// A plain unique index in SQLite treats Nulls as different from one another and would accept both
// rows. This test holds the schema to the stricter rule: two reports that lack the same part still
// collide.
TEST_F(DaoTest, RowsWithoutTimeOrDateCollideToo) {
    Database db = open();
    // An unreadable time fails its assignment and leaves the field Null.
    const auto storeUnreadable = [&] {
        Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
        rs.AddNew();
        rs.setField("NumAéroport", 2);
        Report report;
        report.time.reset();
        setReportFields(rs, report);
        // The empty text cannot be read as a time, so the assignment fails, but the pending row
        // survives and can still be updated. That is why the row is stored with a Null time.
        EXPECT_EQ(failureOf([&] { rs.setField("heurerelevé", ""); }), number::ConversionFailed);
        EXPECT_TRUE(rs.field("heurerelevé").isNull());
        rs.Update();
    };
    storeUnreadable();
    EXPECT_EQ(failureOf(storeUnreadable), number::DuplicateKey);

    // This row has neither date nor time, while the first has a date and no time. They do not
    // collide with each other, only with their own repeats, so two rows remain at the end.
    const auto storeWithoutDate = [&] {
        Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
        rs.AddNew();
        rs.setField("NumAéroport", 2);
        rs.setField("METAF", "LFLL");
        rs.Update();
    };
    storeWithoutDate();
    EXPECT_EQ(failureOf(storeWithoutDate), number::DuplicateKey);
    EXPECT_EQ(countRows(db, "brize"), 2);
}

TEST_F(DaoTest, TypedRowsCollideOnTheirPlace) {
    Database db = open();
    storeTyped(db, "Lyon - Saint-Exupéry", Report{});
    EXPECT_EQ(failureOf([&] { storeTyped(db, "Lyon - Saint-Exupéry", Report{}); }),
              number::DuplicateKey);
    // The same report at another place is accepted. Together with the received copy below, which
    // has number 2 and an empty lieu, three rows remain.
    storeTyped(db, "Paris - Orly", Report{});
    storeReceived(db, 2, Report{}); // the received copy has an airport number and no place
    EXPECT_EQ(countRows(db, "brize"), 3);
}

TEST_F(DaoTest, RefusedUpdateKeepsTheEditAndChangesNothing) {
    Database db = open();
    storeReceived(db, 2, Report{});
    Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
    rs.AddNew();
    rs.setField("NumAéroport", 2);
    setReportFields(rs, Report{});
    // A refused Update leaves the row being added in place: the count stays at 1 and the assigned
    // fields are kept. Changing the time and calling Update again is enough; a second AddNew would
    // start over with an empty row.
    EXPECT_EQ(failureOf([&] { rs.Update(); }), number::DuplicateKey);
    EXPECT_EQ(rs.RecordCount(), 1);
    // The assigned fields are still there; another time makes it a new report.
    rs.setField("heurerelevé", "10:30");
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(countRows(db, "brize"), 2);

    // An edit into a duplicate is refused as well.
    rs.MoveFirst();
    // The second row is the one just stored at 10:30. Setting it to 10:00 makes it equal to the
    // first, so this Update is refused too, and CancelUpdate drops the edit so that the field
    // reads 10:30 again.
    rs.MoveNext();
    rs.Edit();
    rs.setField("heurerelevé", "10:00");
    EXPECT_EQ(failureOf([&] { rs.Update(); }), number::DuplicateKey);
    rs.CancelUpdate();
    EXPECT_EQ(rs.field("heurerelevé"), Value(Time{10, 30, 0}));
    Recordset check = db.OpenRecordset(dayQuery(2, "12/2/03"), RecordsetType::Snapshot);
    EXPECT_EQ(check.RecordCount(), 2);
}

// idx is normally given by the database but may be assigned. An assigned number already in use,
// here 1, is refused like a repeated report, and the table keeps its 11 rows.
TEST_F(DaoTest, AirportNumberIsAKeyToo) {
    Database db = open();
    Recordset rs = db.OpenRecordset("aéroports", RecordsetType::Dynaset);
    rs.AddNew();
    rs.setField("idx", 1);
    rs.setField("IDA", "LFXX");
    EXPECT_EQ(failureOf([&] { rs.Update(); }), number::DuplicateKey);
    EXPECT_EQ(countRows(db, "aéroports"), 11);
}

// ---- the edge cases of the file

TEST_F(DaoTest, DayFirstDateIsFoundByTheMonthFirstLiteral) {
    Database db = open();
    storeReceived(db, 2, Report{}); // DateText 02/12/2003: the 2nd of December
    // Leading zeros and the century make no difference: all four spellings mean the 2nd of
    // December 2003.
    for (const char* literal : {"12/2/03", "12/02/03", "12/02/2003", "12/2/2003"}) {
        EXPECT_EQ(db.OpenRecordset(dayQuery(2, literal), RecordsetType::Snapshot).RecordCount(), 1)
            << literal;
    }
    // The same digits in the other order mean the 12th of February, which has no row. If the
    // literal were read day first, this would find the report and the loop above would find
    // nothing.
    EXPECT_EQ(db.OpenRecordset(dayQuery(2, "2/12/03"), RecordsetType::Snapshot).RecordCount(), 0);
}

TEST_F(DaoTest, TypedRowIsInTheDateListButNotInTheDayGraph) {
    Database db = open();
    Report typed;
    typed.date = "15/06/2003";
    storeTyped(db, "Lyon - Saint-Exupéry", typed);
    Recordset dates = db.OpenRecordset(DateList, RecordsetType::Snapshot);
    ASSERT_EQ(dates.RecordCount(), 1);
    EXPECT_EQ(dates.field("daterelevé"), Value(Date{2003, 6, 15}));
    // The typed row was stored with airport number 0, so none of the numbers 1 to 11 can match it,
    // although the literal is its own date, the 15th of June. The monthly view does not show it
    // even when asked for airport 0.
    for (int airport = 1; airport <= 11; ++airport) {
        EXPECT_EQ(
            db.OpenRecordset(dayQuery(airport, "06/15/03"), RecordsetType::Snapshot).RecordCount(),
            0);
    }
    EXPECT_EQ(db.OpenRecordset(monthQuery(0, 6, "2003"), RecordsetType::Snapshot).RecordCount(), 0);
}

// ---- assignments convert by the declared type

TEST_F(DaoTest, AssignmentsConvertByTheDeclaredType) {
    // held has three meanings: a value is what the field must contain afterwards, a Null Value is
    // a successful assignment of Null, and an absent optional means the assignment must fail with
    // ConversionFailed.
    struct Case {
        const char* field;
        Value assigned;
        std::optional<Value> held; // nothing: a conversion failure
    };
    // Numbers are rounded before their range is checked: 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and fails. Halves go to the even neighbour, so 2.5 gives 2 and 3.5
    // gives 4. Two-digit years fall in two centuries: 03 is 2003 and 45 is 1945. A Boolean is not
    // accepted as a number, but a number is accepted as a Boolean, with any non-zero value such as
    // -1 being true.
    const Case cases[] = {
        {"daterelevé", "02/12/2003", Date{2003, 12, 2}},
        {"daterelevé", "2/12/03", Date{2003, 12, 2}},
        {"daterelevé", "02/12/45", Date{1945, 12, 2}},
        {"daterelevé", Date{2003, 12, 2}, Date{2003, 12, 2}},
        {"daterelevé", "31/02/2003", std::nullopt},
        {"daterelevé", "", std::nullopt},
        {"daterelevé", "02/12", std::nullopt},
        {"daterelevé", 37957, std::nullopt},
        {"daterelevé", Time{10, 0, 0}, std::nullopt},
        {"daterelevé", Value(), Value()},
        {"heurerelevé", "10:00", Time{10, 0, 0}},
        {"heurerelevé", "09:05:30", Time{9, 5, 30}},
        {"heurerelevé", "24:00", std::nullopt},
        {"heurerelevé", "", std::nullopt},
        {"heurerelevé", "10h00", std::nullopt},
        {"heurerelevé", 10, std::nullopt},
        {"forcenoeuds", 32767, 32767},
        {"forcenoeuds", -32768, -32768},
        {"forcenoeuds", 32768, std::nullopt},
        {"forcenoeuds", -32769, std::nullopt},
        {"forcenoeuds", 2.5, 2}, // halves to even
        {"forcenoeuds", 3.5, 4},
        {"forcenoeuds", -2.5, -2},
        {"forcenoeuds", 32767.4, 32767},
        {"forcenoeuds", 32767.5, std::nullopt},
        {"forcenoeuds", "12", 12},
        {"forcenoeuds", "12kt", std::nullopt},
        {"forcenoeuds", "", std::nullopt},
        {"forcenoeuds", true, std::nullopt},
        {"NumAéroport", 2147483647, 2147483647},
        {"NumAéroport", 2147483648LL, std::nullopt},
        {"NumAéroport", -2147483648LL, -2147483648LL},
        {"brizevariable", true, true},
        {"brizevariable", 0, false},
        {"brizevariable", -1, true},
        {"brizevariable", "True", true},
        {"brizevariable", "yes", std::nullopt},
        {"brizevariable", Date{2003, 1, 1}, std::nullopt},
        {"METAF", 12, "12"},
        {"METAF", 2.5, "2.5"},
        {"METAF", true, "True"},
        {"METAF", Date{2003, 12, 2}, "02/12/2003"},
        {"METAF", Time{9, 5, 0}, "09:05:00"},
        {"METAF", "", ""},
    };
    Database db = open();
    Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
    for (const Case& c : cases) {
        const std::string label = std::string(c.field) + " = " + c.assigned.text();
        rs.AddNew();
        // Taken after AddNew, so it is what the new row starts with, which can be a column default
        // and not Null. A failed assignment must leave exactly this value.
        const Value before = rs.field(c.field);
        const int failure = failureOf([&] { rs.setField(c.field, c.assigned); });
        if (c.held) {
            EXPECT_EQ(failure, 0) << label;
            EXPECT_EQ(rs.field(c.field), *c.held) << label;
        } else {
            EXPECT_EQ(failure, number::ConversionFailed) << label;
            EXPECT_EQ(rs.field(c.field), before) << label; // the field keeps its value
        }
        // Drops the row without storing it, so the next case starts from a fresh AddNew and
        // nothing piles up in the table.
        rs.CancelUpdate();
    }
}

TEST_F(DaoTest, FailedAssignmentKeepsTheEarlierValue) {
    Database db = open();
    {
        Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
        rs.AddNew();
        rs.setField("NumAéroport", 2);
        setReportFields(rs, Report{});
        // 40000 is over the 16-bit limit of 32767. It is passed as an int here, so the layer does
        // the check, which the cast in setReportFields would prevent.
        EXPECT_EQ(failureOf([&] { rs.setField("forcenoeuds", 40000); }), number::ConversionFailed);
        EXPECT_EQ(failureOf([&] { rs.setField("daterelevé", "32/12/2003"); }),
                  number::ConversionFailed);
        const std::string description = failureText([&] { rs.setField("heurerelevé", "x"); });
        EXPECT_NE(description.find("heurerelevé"), std::string::npos) << description;
        // After three failed assignments the row can still be stored, with the values from
        // setReportFields: 13 knots, the 2nd of December and 10:00.
        rs.Update();
    }
    Recordset rs = db.OpenRecordset("Brize", RecordsetType::Snapshot);
    EXPECT_EQ(rs.field("forcenoeuds"), Value(13));
    EXPECT_EQ(rs.field("daterelevé"), Value(Date{2003, 12, 2}));
    EXPECT_EQ(rs.field("heurerelevé"), Value(Time{10, 0, 0}));
}

// Checks the text in the file itself, since the layer would convert it back before a test could
// see it. "9:05" must be stored as 09:05:00: without the leading zero it would sort after
// 10:00:00, and ORDER BY on the column would no longer follow the clock.
TEST_F(DaoTest, StoredFormsKeepTheCalendarOrder) {
    Database db = open();
    storeReceived(db, 2, Report{});
    Report variable;
    variable.time = "9:05";
    variable.speed = -3;
    variable.variable = true;
    storeReceived(db, 2, variable);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(raw,
                           "SELECT daterelevé, heurerelevé, brizevariable, typeof(forcenoeuds)"
                           " FROM brize ORDER BY heurerelevé",
                           -1, &statement, nullptr),
        SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < 4; ++i) {
            // The four selected columns have a value in both rows. A Null would come back as a
            // null pointer, from which std::string cannot be built, so a column that may be Null
            // needs a check before it is added here.
            row += std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, i))) +
                   (i < 3 ? " " : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    EXPECT_EQ(rows, (std::vector<std::string>{"2003-12-02 09:05:00 1 integer",
                                              "2003-12-02 10:00:00 0 integer"}));
}

// ---- FindFirst

TEST_F(DaoTest, FindFirstCriteria) {
    struct Case {
        const char* criteria;
        int found; // idx of the row found, 0 for no match, -n for failure n
    };
    // Names ignore case but not accents: IDX finds idx, while aeroport is unknown. Text values
    // compare exactly, including case and trailing spaces. Against a number, quoted text is read
    // as a number, so idx = '3' matches. The grammar is a single comparison: a second condition,
    // an unquoted word or an undoubled quote is a CriteriaSyntax failure and not a search without
    // a match.
    const Case cases[] = {
        {"idx = 3", 3},
        {"idx=3", 3},
        {"  idx   =   3  ", 3},
        {"IDX = 3", 3},
        {"[idx] = 3", 3},
        {"idx = 3.0", 3},
        {"idx = 3.5", 0},
        {"idx = 99", 0},
        {"idx = '3'", 3},
        {"IDA = 'LFBD'", 3},
        {"ida='LFBD'", 3},
        {"IDA = 'lfbd'", 0},
        {"IDA = 'LFBD '", 0},
        {"ville = 'Paris'", 1}, // the first of two
        {"aéroport = 'Côte d''Azur'", 4},
        {"codeforecast = ''", 0}, // Null is not the empty text
        {"timezone = 1", 1},      // "+1" reads as a number
        {"activé = 1", 0},        // a Boolean is no number
        {"activé = 'True'", 1},
        {"idx == 3", -number::CriteriaSyntax},
        {"idx = 3 or 1=1", -number::CriteriaSyntax},
        {"IDA = 'LFBD' or 'a'='a'", -number::CriteriaSyntax},
        {"IDA = 'LF'BD'", -number::CriteriaSyntax},
        {"IDA = LFBD", -number::CriteriaSyntax},
        {"", -number::CriteriaSyntax},
        {"nothing = 3", -number::FieldNotFound},
        {"aeroport = 'Mérignac'", -number::FieldNotFound},
    };
    Database db = open();
    Recordset rs = db.OpenRecordset(AllAirports, RecordsetType::Snapshot);
    for (const Case& c : cases) {
        // Starts each case on the last row, idx 11. Finding idx 3 from there shows that the search
        // begins at the first row, and a case without a match can show that the position did not
        // move.
        rs.MoveLast();
        const int failure = failureOf([&] { rs.FindFirst(c.criteria); });
        if (c.found < 0) {
            EXPECT_EQ(failure, -c.found) << c.criteria;
        } else if (c.found == 0) {
            EXPECT_EQ(failure, 0) << c.criteria;
            EXPECT_TRUE(rs.NoMatch()) << c.criteria;
            EXPECT_EQ(rs.field("idx"), Value(11)) << c.criteria; // stays where it was
        } else {
            EXPECT_EQ(failure, 0) << c.criteria;
            EXPECT_FALSE(rs.NoMatch()) << c.criteria;
            EXPECT_EQ(rs.field("idx"), Value(c.found)) << c.criteria;
        }
    }
}

TEST_F(DaoTest, CodeWithAQuoteFindsNothingAndChangesNothing) {
    Database db = open();
    // These codes contain quotes and pieces of conditions. Doubled by codeCriteria they remain one
    // text literal, so the search compares the whole code and matches no airport. Both a snapshot
    // of a query and a dynaset of the table are searched.
    for (const char* code : {"LF'P", "' or ''='", "'", "LFPG' or IDA <> '", "x'; drop table "}) {
        Recordset rs = db.OpenRecordset(AllAirports, RecordsetType::Snapshot);
        rs.FindFirst(codeCriteria(code));
        EXPECT_TRUE(rs.NoMatch()) << code;
        Recordset table = db.OpenRecordset("Aéroports", RecordsetType::Dynaset);
        table.FindFirst(codeCriteria(code));
        EXPECT_TRUE(table.NoMatch()) << code;
    }
    EXPECT_EQ(countRows(db, "aéroports"), 11);
    EXPECT_EQ(countRows(db, "brize"), 0);

    // A code that does hold a quote is found by its doubled form, and only so.
    Recordset rs = db.OpenRecordset("Aéroports", RecordsetType::Dynaset);
    // With the other fields left alone, this row exists just to have a quote in its code.
    rs.AddNew();
    rs.setField("IDA", "X'YZ");
    rs.Update();
    rs.FindFirst(codeCriteria("X'YZ"));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.field("IDA"), Value("X'YZ"));
    // Without doubling, the literal ends after X and the rest, YZ', is not part of a comparison,
    // so the criteria are refused as a whole.
    EXPECT_EQ(failureOf([&] { rs.FindFirst("IDA = 'X'YZ'"); }), number::CriteriaSyntax);
}

// ---- opening

TEST(DaoOpen, MissingFileFailsAndIsNotCreated) {
    const auto folder = test_support::freshFolder("dao-open-missing");
    const auto file = folder / "database.mdb";
    // SQLite can create a missing file when it opens one. The check at the end makes sure that a
    // failed Open leaves no new file behind, which the next Open would then find.
    EXPECT_EQ(failureOf([&] { Database::Open(file); }), number::FileNotFound);
    EXPECT_NE(failureText([&] { Database::Open(file); }).find("database.mdb"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(DaoOpen, FileThatIsNoDatabaseFails) {
    const auto folder = test_support::freshFolder("dao-open-not-a-database");
    const auto text = folder / "text.mdb";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Open reads it.
    std::ofstream(text) << "Standard Jet DB, or so it says. This is plain text, long enough to "
                           "fill a header of a hundred bytes, which SQLite reads first.\n";
    const auto empty = folder / "empty.mdb";
    // The braces matter: with parentheses the statement would declare a new variable named empty
    // and create no file. To SQLite a file of zero length is a valid, empty database, so refusing
    // it has to come from the layer.
    std::ofstream{empty};
    for (const auto& file : {text, empty, folder}) {
        EXPECT_EQ(failureOf([&] { Database::Open(file); }), number::NotADatabase) << file;
    }
    EXPECT_EQ(std::filesystem::file_size(empty), 0u); // nothing written into it
}

TEST_F(DaoTest, MissingTableOrQueryFails) {
    Database db = open();
    EXPECT_EQ(failureOf([&] { db.OpenRecordset("Brizes", RecordsetType::Dynaset); }),
              number::TableNotFound);
    EXPECT_EQ(
        failureOf([&] { db.OpenRecordset("select * from nowhere", RecordsetType::Snapshot); }),
        number::TableNotFound);
    // This is the beginning of the monthly view's name. A source has to match a whole name, so it
    // counts as missing.
    EXPECT_EQ(failureOf([&] { db.OpenRecordset("Heure de pointe", RecordsetType::Snapshot); }),
              number::TableNotFound);
    EXPECT_EQ(failureOf([&] { db.OpenRecordset("", RecordsetType::Snapshot); }),
              number::TableNotFound);
}

TEST_F(DaoTest, BadSqlFailsAndChangesNothing) {
    Database db = open();
    // One row is needed before the cases run. Format is worked out for a row as it is read, so on
    // an empty table the last case would have nothing to fail on. The row also shows at the end
    // that no delete took effect.
    storeReceived(db, 2, Report{});
    struct Case {
        const char* source;
        int failure;
    };
    // Three kinds of failure are told apart. A select that cannot be understood gives QuerySyntax,
    // including a date with month 13, an unclosed # and a second statement after a semicolon. Text
    // that is not a select is looked up as a table name and gives TableNotFound. A query that is
    // accepted but breaks while running gives EngineFailure.
    const Case cases[] = {
        {"select * from brize where", number::QuerySyntax},
        {"select nothing from brize", number::QuerySyntax},
        {"select * from brize where daterelevé = #12/2/03", number::QuerySyntax},
        {"select * from brize where daterelevé = #13/2/03#", number::QuerySyntax},
        {"select * from brize; delete from brize", number::QuerySyntax},
        {"delete from brize", number::TableNotFound}, // only queries open
        {"drop table brize", number::TableNotFound},
        {"select Format(heurerelevé, 'yyyy') from brize", number::EngineFailure},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf([&] { db.OpenRecordset(c.source, RecordsetType::Dynaset); }), c.failure)
            << c.source;
    }
    EXPECT_EQ(countRows(db, "brize"), 1);
}

TEST_F(DaoTest, SeveralOpensOverlap) {
    Database first = open();
    Database second = open();
    // This snapshot stays open while another connection stores a row and the first one edits an
    // airport. It must not block either write, and its count still comes from the moment it was
    // opened.
    Recordset reading = first.OpenRecordset(AllAirports, RecordsetType::Snapshot);
    storeReceived(second, 2, Report{});
    Recordset airports = first.OpenRecordset("Aéroports", RecordsetType::Dynaset);
    airports.FindFirst("idx = 1");
    airports.Edit();
    airports.setField("activé", false);
    airports.Update();
    EXPECT_EQ(countRows(second, "brize"), 1);
    // Airport 1 was one of the four active ones, so the second connection now sees three.
    EXPECT_EQ(second.OpenRecordset(ActiveAirports, RecordsetType::Snapshot).RecordCount(), 3);
    EXPECT_EQ(reading.RecordCount(), 11); // read when it was opened
}

// ---- the airports' cities in a reader's order

// Cities, in the order the airport texts give them.
std::vector<std::string> citiesOf(Database& db, const char* source) {
    Recordset rs = db.OpenRecordset(source, RecordsetType::Snapshot);
    std::vector<std::string> cities;
    for (; !rs.isEOF(); rs.MoveNext()) {
        cities.push_back(rs.field("ville").text());
    }
    return cities;
}

TEST_F(DaoTest, TheAirportTextsSortTheirCitiesWithoutCaseOrAccents) {
    Database db = open();
    {
        Recordset airports = db.OpenRecordset("aéroports", RecordsetType::Dynaset);
        // Switches off the starter airports so that the query for active ones returns the eight
        // cities added below and nothing else.
        for (; !airports.isEOF(); airports.MoveNext()) {
            airports.Edit();
            airports.setField("activé", false);
            airports.Update();
        }
        int code = 0;
        for (const char* city :
             {"Bordeaux", "Brest", "Lyon", "Nice", "Paris", "Zurich", "biarritz", "Évreux"}) {
            airports.AddNew();
            // Gives the codes XX10 to XX17, all different and all four characters long.
            airports.setField("IDA", "XX" + std::to_string(10 + code++));
            airports.setField("ville", city);
            airports.setField("aéroport", "Terrain");
            airports.setField("activé", true);
            airports.Update();
        }
    }
    // Compared as bytes, biarritz and Évreux would come after Zurich, since capitals sort before
    // small letters and accented letters after both. Here É counts as E and b as B, which puts
    // Évreux between Brest and Lyon.
    const std::vector<std::string> asRead = {"biarritz", "Bordeaux", "Brest", "Évreux",
                                             "Lyon",     "Nice",     "Paris", "Zurich"};
    EXPECT_EQ(citiesOf(db, ActiveAirports), asRead);
    const std::vector<std::string> every = citiesOf(db, AirportsByCity);
    std::vector<std::string> expected = every;
    // Sorting the result again by compareAsRead must change nothing. The sort is stable, so cities
    // that compare as equal keep the order the query gave them and cannot cause a false
    // difference.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return dao::sql::compareAsRead(a, b) < 0;
    });
    EXPECT_EQ(every, expected);
    EXPECT_LT(std::find(every.begin(), every.end(), "biarritz"),
              std::find(every.begin(), every.end(), "Bordeaux"));
    EXPECT_LT(std::find(every.begin(), every.end(), "Évreux"),
              std::find(every.begin(), every.end(), "Frankfurt"));
    // The dynaset of the same text orders so too, and still edits.
    Recordset editing = db.OpenRecordset(ActiveAirports, RecordsetType::Dynaset);
    EXPECT_EQ(editing.field("ville"), Value("biarritz"));
    editing.Edit();
    // The new name differs in case alone, which the order ignores, so the airport is still first
    // when the query is read again.
    editing.setField("ville", "Biarritz");
    editing.Update();
    EXPECT_EQ(citiesOf(db, ActiveAirports).front(), "Biarritz");
}

// The file itself knows nothing of the order: another program reads it as ever.
TEST_F(DaoTest, TheFileNeedsNoCollationOfOurs) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // This connection has no collation registered. If the column or an index on it named one of
    // the layer's own, SQLite would refuse the sort and the integrity check.
    EXPECT_EQ(
        sqlite3_exec(raw, "SELECT * FROM aéroports ORDER BY ville", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // No callback is given, so the rows the check returns are not looked at. What counts here is
    // that it can run on this connection.
    EXPECT_EQ(sqlite3_exec(raw, "PRAGMA integrity_check", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

// ---- transactions

std::vector<std::pair<std::string, bool>> activeFlags(Database& db) {
    // Pairs each code with its flag in city order, so comparing two results shows a changed flag
    // as well as an added or missing airport.
    Recordset rs = db.OpenRecordset(AirportsByCity, RecordsetType::Snapshot);
    std::vector<std::pair<std::string, bool>> flags;
    for (; !rs.isEOF(); rs.MoveNext()) {
        flags.emplace_back(rs.field("IDA").text(), rs.field("activé").boolean().value_or(false));
    }
    return flags;
}

// Every airport made active, one Update each, and one more airport added.
void changeEveryAirport(Database& db) {
    // Writes every row one by one so that a transaction has many separate changes to keep or undo.
    // activé is not the sort column, so the edits do not move rows while the loop walks over them.
    // With the added airport the table goes from 11 rows to 12.
    Recordset rs = db.OpenRecordset(AirportsByCity, RecordsetType::Dynaset);
    for (; !rs.isEOF(); rs.MoveNext()) {
        rs.Edit();
        rs.setField("activé", true);
        rs.Update();
    }
    rs.AddNew();
    rs.setField("IDA", "LFBO");
    rs.setField("ville", "Toulouse");
    rs.setField("activé", true);
    rs.Update();
}

TEST_F(DaoTest, ATransactionKeepsItsChangesTogetherOrNotAtAll) {
    Database db = open();
    // The state to compare with after the rollback. Both the flags and the row count must come
    // back, which shows that the twelve updates were undone together.
    const auto before = activeFlags(db);

    db.BeginTrans();
    EXPECT_TRUE(db.inTransaction());
    changeEveryAirport(db);
    EXPECT_EQ(activeFlags(db).size(), 12u) << "the transaction sees its own changes";
    db.Rollback();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(activeFlags(db), before);

    db.BeginTrans();
    changeEveryAirport(db);
    db.CommitTrans();
    EXPECT_FALSE(db.inTransaction());
    // A second connection sees committed changes only, so reading through it proves that the
    // commit reached the file.
    Database other = open();
    const auto after = activeFlags(other);
    EXPECT_EQ(after.size(), 12u);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](const auto& f) { return f.second; }));
}

TEST_F(DaoTest, ATransactionRollsBackUnlessCommitted) {
    Database db = open();
    const auto before = activeFlags(db);
    // The Transaction is destroyed while the exception leaves the block, before EXPECT_THROW
    // catches it. By the next line the rollback must already have happened, though nothing called
    // it.
    EXPECT_THROW(
        {
            dao::Transaction transaction(db);
            changeEveryAirport(db);
            throw Failure(number::EngineFailure, "a failure on the way");
        },
        Failure);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(activeFlags(db), before);

    {
        dao::Transaction transaction(db);
        changeEveryAirport(db);
        // After an explicit Rollback the transaction has ended, and the destructor at the end of
        // the block must not try to end it again. The same holds for CommitTrans in the next
        // block, where the changes have to survive the destructor.
        transaction.Rollback();
        EXPECT_FALSE(db.inTransaction());
    }
    EXPECT_EQ(activeFlags(db), before);

    {
        dao::Transaction transaction(db);
        changeEveryAirport(db);
        transaction.CommitTrans();
    }
    EXPECT_EQ(activeFlags(db).size(), 12u);

    // Closing the database rolls back what is still open.
    Database closing = open();
    // This transaction is started on the Database directly, with no Transaction object to undo it,
    // so Close has to do so. The count stays at 12; a thirteenth row would mean that LFMT had been
    // kept.
    closing.BeginTrans();
    Recordset rs = closing.OpenRecordset("aéroports", RecordsetType::Dynaset);
    rs.AddNew();
    rs.setField("IDA", "LFMT");
    rs.Update();
    closing.Close();
    EXPECT_EQ(activeFlags(db).size(), 12u);
}

TEST_F(DaoTest, TransactionsComeOneAtATime) {
    Database db = open();
    EXPECT_EQ(failureOf([&] { db.CommitTrans(); }), number::NoTransaction);
    EXPECT_EQ(failureOf([&] { db.Rollback(); }), number::NoTransaction);
    db.BeginTrans();
    // The refused second BeginTrans must not harm the first one: the transaction is still open and
    // the Rollback after it succeeds.
    EXPECT_EQ(failureOf([&] { db.BeginTrans(); }), number::TransactionNested);
    EXPECT_TRUE(db.inTransaction());
    db.Rollback();
    Database closed;
    EXPECT_EQ(failureOf([&] { closed.BeginTrans(); }), number::ObjectClosed);
}

// ---- another program holding the file

using test_support::OtherProgram;

// DaoTest already brings ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base. Each test runs once per kind of hold.
class HeldFileTest : public DaoTest, public ::testing::WithParamInterface<OtherProgram::Hold> {};

// Whatever another program holds, a call waits a moment for it and fails
// with the lock failure; what can go on goes on.
TEST_P(HeldFileTest, ACallWaitsAMomentAndFails) {
    Database db = open();
    // The database and the dynaset are opened before the other program takes the file. Under an
    // exclusive hold even opening fails, as checked further down, and the edit could not be tried.
    Recordset airports = db.OpenRecordset("aéroports", RecordsetType::Dynaset);
    OtherProgram other(file, GetParam());
    int failure = 0;
    const auto took = test_support::timeOf([&] {
        failure = failureOf([&] {
            airports.Edit();
            airports.setField("activé", false);
            airports.Update();
        });
    });
    EXPECT_EQ(failure, number::Locked);
    // The wait for the lock has to be short: a caller gets its answer within a second, also when
    // the hold is not released.
    EXPECT_LT(took, std::chrono::seconds(1));

    // A program that is writing or reading lets others read; an exclusive hold shuts them out.
    // Under the first two, counting rows and opening a new connection must therefore succeed, and
    // under the third both must fail with Locked.
    const bool reads = GetParam() != OtherProgram::Hold::Exclusive;
    const auto opening = test_support::timeOf(
        [&] { failure = failureOf([&] { EXPECT_EQ(countRows(db, "aéroports"), 11); }); });
    EXPECT_EQ(failure, reads ? 0 : number::Locked);
    EXPECT_LT(opening, std::chrono::seconds(1));
    EXPECT_EQ(failureOf([&] { open(); }), reads ? 0 : number::Locked);
    EXPECT_FALSE(db.inTransaction());

    other.letGo();
    // The same dynaset is used again after its refused Update. Starting the edit afresh must work
    // without reopening anything.
    airports.Edit();
    airports.setField("activé", false);
    airports.Update();
    EXPECT_EQ(countRows(db, "brize"), 0) << "the other program's row is gone with it";
}

// A commit that cannot take the file leaves the transaction open to roll back.
TEST_P(HeldFileTest, ATransactionThatCannotCommitRollsBack) {
    Database db = open();
    const auto before = activeFlags(db);
    int failure = 0;
    {
        // The inner block ends the hold before the flags are read again; under an exclusive hold
        // that read would fail as well.
        OtherProgram other(file, GetParam());
        const auto took = test_support::timeOf([&] {
            failure = failureOf([&] {
                // Which call meets the lock depends on the kind of hold: it can be an early one or
                // the commit itself. In each case the Failure destroys the Transaction on its way
                // out, so afterwards no transaction is open and no flag has changed. The time
                // limit covers the whole run, so the wait must not be repeated for each row.
                dao::Transaction transaction(db);
                changeEveryAirport(db);
                transaction.CommitTrans();
            });
        });
        EXPECT_LT(took, std::chrono::seconds(1));
        EXPECT_FALSE(db.inTransaction());
    }
    EXPECT_EQ(failure, number::Locked);
    EXPECT_EQ(activeFlags(db), before);
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldFileTest,
                         ::testing::Values(OtherProgram::Hold::Writing, OtherProgram::Hold::Reading,
                                           OtherProgram::Hold::Exclusive),
                         [](const auto& held) { return test_support::holdName(held.param); });

// ---- a table's dynaset reads its rows as they are visited

// Rows straight into brize, bypassing the layer: airport numbers 1000 and up,
// so they never collide. Each METAF text is `metafLength` characters long.
void fillBrize(const std::filesystem::path& file, int count, std::size_t metafLength = 40) {
    // ASSERT macros return from the function they stand in, so they need a void function, and a
    // failure here ends this helper but not the calling test.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::string metaf(metafLength, 'x');
    std::string sql = "BEGIN;";
    // One transaction around all the inserts. Otherwise SQLite would commit each row to disk
    // separately, which would make tens of thousands of rows very slow.
    sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    // Date and time are written in the form the layer stores them, year first and with seconds,
    // because no conversion happens on this path.
    ASSERT_EQ(sqlite3_prepare_v2(raw,
                                 "INSERT INTO brize (NumAéroport, daterelevé, heurerelevé, METAF)"
                                 " VALUES (?1, '2003-12-02', '10:00:00', ?2)",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    for (int i = 0; i < count; ++i) {
        sqlite3_bind_int(statement, 1, 1000 + i);
        // SQLITE_STATIC tells SQLite to use the text in place without copying it. That holds
        // because metaf lives until after the statement is finalized.
        sqlite3_bind_text(statement, 2, metaf.c_str(), -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_DONE);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    EXPECT_EQ(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

// Another program's write that waits for no lock: it fails at once when a
// statement of ours still holds the file.
int writeFromElsewhere(const std::filesystem::path& file, int airport) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(raw, 0);
    // Date and time are fixed, so the airport number has to be a new one for each call on the same
    // file; a repeated one would be refused by the unique key and look like a lock failure to the
    // caller.
    const std::string sql =
        "INSERT INTO brize (NumAéroport, daterelevé, heurerelevé, METAF) VALUES (" +
        std::to_string(airport) + ", '2003-12-03', '11:00:00', 'elsewhere')";
    const int result = sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return result;
}

// Reads from the current row, which is included, and leaves the recordset at EOF. The number is
// dereferenced unchecked, so the rows must have an airport number.
std::vector<int> airportNumbersFromHere(Recordset& rs) {
    std::vector<int> numbers;
    for (; !rs.isEOF(); rs.MoveNext()) {
        numbers.push_back(*rs.field("NumAéroport").toInt32());
    }
    return numbers;
}

// Bytes this process has read from files so far.
long long bytesRead() {
    // On Linux this file holds lines such as rchar: 12345. That counter covers bytes handed out by
    // read calls even when they come from the page cache, so a file written moments ago still
    // counts. The result is -1 where the file or the entry does not exist.
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value) {
        if (name == "rchar:") {
            return value;
        }
    }
    return -1;
}

TEST_F(DaoTest, ARowAddedElsewhereAfterOpeningIsSeenByALaterBatch) {
    fillBrize(file, 600);
    Database db = open();
    Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
    EXPECT_EQ(rs.field("NumAéroport"), Value(1000));
    // Starts at 1000, so 300 steps lead to 1300, halfway through the 600 rows.
    for (int i = 0; i < 300; ++i) {
        rs.MoveNext();
    }
    EXPECT_EQ(rs.field("NumAéroport"), Value(1300));
    ASSERT_EQ(writeFromElsewhere(file, 5), SQLITE_OK);
    const std::vector<int> rest = airportNumbersFromHere(rs);
    // Rows 1300 to 1599 are 300, and the new one makes 301. Airport 5 comes last although its
    // number is the smallest, because the table is read in the order its rows were added.
    ASSERT_EQ(rest.size(), 301u);
    EXPECT_EQ(rest.front(), 1300);
    EXPECT_EQ(rest[299], 1599);
    EXPECT_EQ(rest.back(), 5) << "the row added since";
    EXPECT_EQ(rs.RecordCount(), 601);
}

TEST_F(DaoTest, NoStatementIsHeldBetweenTwoCalls) {
    fillBrize(file, 600);
    Database db = open();
    Recordset table = db.OpenRecordset("Brize", RecordsetType::Dynaset);
    Recordset day = db.OpenRecordset(dayQuery(1000, "12/02/03"), RecordsetType::Snapshot);
    int airport = 1;
    // Takes a new airport number each time, so a failed write can only mean that the file is held.
    // The text names the call that came before it.
    const auto writes = [&](const char* after) {
        EXPECT_EQ(writeFromElsewhere(file, airport++), SQLITE_OK) << "after " << after;
    };
    writes("opening");
    table.MoveNext();
    writes("MoveNext");
    table.FindFirst("NumAéroport = 1400");
    ASSERT_FALSE(table.NoMatch());
    writes("FindFirst");
    // Nothing matches 99, so the search has to go through the whole table and must release it at
    // the end as well.
    table.FindFirst("NumAéroport = 99");
    writes("FindFirst without a match");
    table.MoveLast();
    writes("MoveLast");
    table.MovePrevious();
    writes("MovePrevious");
    // Six rows have been written from elsewhere by now, besides the 600. The check asks just for
    // more than 600, so it does not depend on how many writes come before it.
    EXPECT_GT(table.RecordCount(), 600);
    writes("RecordCount");
    table.AddNew();
    // The write after RecordCount also used airport 7, but with a date and a time. This row has
    // neither, so the two do not collide.
    table.setField("NumAéroport", 7);
    table.Update();
    writes("Update");
    day.MoveNext();
    writes("a snapshot's MoveNext");
}

TEST_F(DaoTest, AHugeTableOpensForAddNewWithoutBeingRead) {
    // About 20 MB of rows; storing one more reads a few pages of them.
    fillBrize(file, 50'000, 400);
    // Makes sure the file is far larger than the limit of 1,000,000 bytes checked below; with a
    // small table that limit would prove nothing.
    ASSERT_GT(std::filesystem::file_size(file), 20'000'000u);
    const long long before = bytesRead();
    if (before < 0) {
        GTEST_SKIP() << "this kernel keeps no read count in /proc/self/io";
    }
    {
        // Opening the database lies inside the measured part, so the limit covers the whole path
        // of storing one report: open, first row, key check and insert.
        Database db = open();
        Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
        EXPECT_EQ(rs.field("NumAéroport"), Value(1000)); // the first row is there
        rs.AddNew();
        rs.setField("NumAéroport", 2);
        setReportFields(rs, Report{});
        rs.Update();
        EXPECT_FALSE(rs.isEOF()); // still on the first row
        EXPECT_EQ(rs.field("NumAéroport"), Value(1000));
        rs.Close();
    }
    EXPECT_LT(bytesRead() - before, 1'000'000);
    Database db = open();
    // Counted after the measurement, in a new connection, since counting may read far more of the
    // table than storing a row does.
    EXPECT_EQ(db.OpenRecordset("Brize", RecordsetType::Dynaset).RecordCount(), 50'001);
}

TEST_F(DaoTest, TheCursorCrossesBatchesBothWays) {
    fillBrize(file, 600);
    Database db = open();
    Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
    rs.MoveLast();
    std::vector<int> backward;
    // Walks from the last row to BOF, so all 600 rows pass in reverse: 1599 first, 1000 last. Read
    // from its end, the list must therefore be ascending.
    for (; !rs.isBOF(); rs.MovePrevious()) {
        backward.push_back(*rs.field("NumAéroport").toInt32());
    }
    ASSERT_EQ(backward.size(), 600u);
    EXPECT_EQ(backward.front(), 1599);
    EXPECT_EQ(backward.back(), 1000);
    EXPECT_TRUE(std::is_sorted(backward.rbegin(), backward.rend()));
    EXPECT_FALSE(rs.isEOF());
    // BOF is a place before the first row, so one step forward lands on the first row and not on
    // the second.
    rs.MoveNext(); // from BOF to the first row
    EXPECT_EQ(rs.field("NumAéroport"), Value(1000));
    rs.MoveFirst();
    EXPECT_EQ(rs.field("NumAéroport"), Value(1000));

    // A match in a later batch; no match leaves the position where it was.
    rs.FindFirst("NumAéroport = 1555");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.field("NumAéroport"), Value(1555));
    rs.FindFirst("NumAéroport = 3");
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.field("NumAéroport"), Value(1555));
    rs.MoveNext();
    EXPECT_EQ(rs.field("NumAéroport"), Value(1556));

    // Edits reach the table and the row in hand.
    rs.Edit();
    // The change is checked in two ways: in the current row right after Update, and through a
    // search for the new text.
    rs.setField("METAF", "edited");
    rs.Update();
    EXPECT_EQ(rs.field("METAF"), Value("edited"));
    rs.FindFirst("METAF = 'edited'");
    EXPECT_EQ(rs.field("NumAéroport"), Value(1556));
    // From 1556 to 1599 inclusive there are 44 rows.
    EXPECT_EQ(airportNumbersFromHere(rs).size(), 44u);
    EXPECT_TRUE(rs.isEOF());
    rs.MovePrevious(); // from EOF to the last row
    EXPECT_EQ(rs.field("NumAéroport"), Value(1599));
}

TEST_F(DaoTest, AddNewLeavesTheCursorWhereItWas) {
    Database db = open();
    Recordset rs = db.OpenRecordset("Brize", RecordsetType::Dynaset);
    // The table is empty at this point, so the recordset starts at both ends. It stays open while
    // rows are added around it and by it.
    EXPECT_TRUE(rs.isEOF());
    EXPECT_TRUE(rs.isBOF());
    storeReceived(db, 9, Report{}); // from another recordset
    // After these two there are three rows, in the order 9, 1, 2. The cursor stays at EOF, where
    // reading a field fails, and one step back reaches the row added last, which is airport 2.
    for (int airport : {1, 2}) {
        rs.AddNew();
        rs.setField("NumAéroport", airport);
        setReportFields(rs, Report{});
        rs.Update();
    }
    // EOF stays EOF; there are rows before it now.
    EXPECT_TRUE(rs.isEOF());
    EXPECT_FALSE(rs.isBOF());
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(failureOf([&] { rs.field("NumAéroport"); }), number::NoCurrentRecord);
    rs.MovePrevious();
    EXPECT_EQ(rs.field("NumAéroport"), Value(2));

    // On a row, the row stays current.
    Recordset other = db.OpenRecordset("Brize", RecordsetType::Dynaset);
    // This dynaset was opened with rows present and so starts on the first, airport 9. Adding a
    // row must not move it there; the walk from here then gives 9, 1, 2 and the new 3.
    other.AddNew();
    other.setField("NumAéroport", 3);
    setReportFields(other, Report{});
    other.Update();
    EXPECT_EQ(other.field("NumAéroport"), Value(9));
    EXPECT_EQ(airportNumbersFromHere(other), (std::vector<int>{9, 1, 2, 3}));
}

// ---- recordset states

TEST_F(DaoTest, RecordsetStateFailures) {
    // One recordset for each state: empty, read-only by type, a view, a query of some columns,
    // closed, and not opened at all. The cases share them and run in sequence, so a refused call
    // must not change the state the next case expects.
    Database db = open();
    Recordset empty = db.OpenRecordset("Brize", RecordsetType::Dynaset);
    Recordset snapshot = db.OpenRecordset("Aéroports", RecordsetType::Snapshot);
    // Asking for a dynaset does not make a source editable. The monthly view and a query for a
    // single column can be read, but AddNew on either is refused as ReadOnly.
    Recordset view = db.OpenRecordset("Heure de pointe selon brize", RecordsetType::Dynaset);
    Recordset columns = db.OpenRecordset("select IDA from aéroports", RecordsetType::Dynaset);
    Recordset closed = db.OpenRecordset("Aéroports", RecordsetType::Dynaset);
    closed.Close();
    Recordset never;
    struct Case {
        const char* what;
        std::function<void()> step;
        int failure;
    };
    // The steps capture the recordsets by reference and run later, in the loop, so the recordsets
    // have to outlive this array.
    const Case cases[] = {
        {"field of an empty set", [&] { empty.field("METAF"); }, number::NoCurrentRecord},
        {"MoveNext at EOF", [&] { empty.MoveNext(); }, number::NoCurrentRecord},
        {"MovePrevious at BOF", [&] { empty.MovePrevious(); }, number::NoCurrentRecord},
        {"MoveFirst of nothing", [&] { empty.MoveFirst(); }, number::NoCurrentRecord},
        {"Edit of nothing", [&] { empty.Edit(); }, number::NoCurrentRecord},
        {"unknown field", [&] { snapshot.field("nothing"); }, number::FieldNotFound},
        {"Update without AddNew", [&] { empty.Update(); }, number::UpdateWithoutEdit},
        {"assignment without AddNew", [&] { empty.setField("METAF", "x"); },
         number::UpdateWithoutEdit},
        {"AddNew on a snapshot", [&] { snapshot.AddNew(); }, number::ReadOnly},
        {"Edit on a snapshot", [&] { snapshot.Edit(); }, number::ReadOnly},
        {"AddNew on a query", [&] { view.AddNew(); }, number::ReadOnly},
        {"AddNew on some columns", [&] { columns.AddNew(); }, number::ReadOnly},
        {"closed recordset", [&] { closed.MoveNext(); }, number::ObjectClosed},
        {"recordset never opened", [&] { never.isEOF(); }, number::ObjectClosed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf(c.step), c.failure) << c.what;
    }
    EXPECT_FALSE(closed.isOpen());
}

TEST_F(DaoTest, ClosedDatabaseFails) {
    Database db = open();
    Recordset rs = db.OpenRecordset("Aéroports", RecordsetType::Dynaset);
    db.Close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(failureOf([&] { db.OpenRecordset("Aéroports", RecordsetType::Snapshot); }),
              number::ObjectClosed);
    // Edit and setField work on the row held in memory and still succeed after the database is
    // closed. Update is the first call here that needs the database, and it is the one that fails.
    rs.Edit();
    rs.setField("activé", false);
    EXPECT_EQ(failureOf([&] { rs.Update(); }), number::ObjectClosed);
    EXPECT_EQ(failureOf([&] { Database().OpenRecordset("brize", RecordsetType::Snapshot); }),
              number::ObjectClosed);
}

TEST_F(DaoTest, MovingCancelsAnEdit) {
    Database db = open();
    Recordset rs = db.OpenRecordset(AirportsByCity, RecordsetType::Dynaset);
    // No move is needed first: a recordset with rows starts on its first one, which is Bordeaux in
    // city order.
    rs.Edit();
    rs.setField("ville", "Nowhere");
    EXPECT_EQ(rs.field("ville"), Value("Nowhere"));
    // Leaving the row drops the edit without a failure. Coming back shows the stored city, and
    // Update then has nothing to store.
    rs.MoveNext();
    rs.MovePrevious();
    EXPECT_EQ(rs.field("ville"), Value("Bordeaux"));
    EXPECT_EQ(failureOf([&] { rs.Update(); }), number::UpdateWithoutEdit);
}

// ---- values

TEST(DaoValue, TextFormsAndNumbers) {
    struct Case {
        Value value;
        const char* text;
        std::optional<double> number;
    };
    // Text is written with up to 15 significant digits, so 37/3 becomes 12.3333333333333, while
    // number() keeps full precision. A whole number such as 1012.0 gets no decimal point, and 1e20
    // is written out without an exponent. Text gives a number if it reads as one, as +1 does;
    // Booleans, dates and times give none.
    const Case cases[] = {
        {Value(), "", std::nullopt},
        {true, "True", std::nullopt},
        {false, "False", std::nullopt},
        {12, "12", 12.0},
        {-3, "-3", -3.0},
        {12.5, "12.5", 12.5},
        {37.0 / 3, "12.3333333333333", 37.0 / 3},
        {1012.0, "1012", 1012.0},
        {1e20, "100000000000000000000", 1e20},
        {"270", "270", 270.0},
        {"+1", "+1", 1.0},
        {"LFPG", "LFPG", std::nullopt},
        {"", "", std::nullopt},
        {Date{2003, 12, 2}, "02/12/2003", std::nullopt},
        {Time{9, 5, 0}, "09:05:00", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.text(), c.text);
        EXPECT_EQ(c.value.number(), c.number) << c.text;
    }
    EXPECT_TRUE(Value().isNull());
    EXPECT_FALSE(Value("").isNull());
    EXPECT_EQ(Value(2.5).toInt16(), 2);
    // These readers answer a value that does not fit with an absent optional, whereas setField
    // raises a failure for it.
    EXPECT_EQ(Value(40000).toInt16(), std::nullopt);
    EXPECT_EQ(Value("LFPG").toInt32(), std::nullopt);
    EXPECT_EQ(Value(0).boolean(), false);
    EXPECT_EQ(Value().boolean(), std::nullopt);
}

// ---- the file

TEST(DaoFile, CreateDatabaseNeverOverwrites) {
    const auto file = test_support::freshDatabase("dao-file-never-overwrites");
    {
        // The inner block closes the database before createDatabase is run on the same file.
        // Finding the stored row afterwards shows that the file was not replaced by a new one.
        Database db = Database::Open(file);
        storeReceived(db, 2, Report{});
    }
    EXPECT_EQ(createDatabase(ZARVO_SCHEMA_FILE, file), "");
    Database db = Database::Open(file);
    EXPECT_EQ(countRows(db, "brize"), 1);
    db.Close();

    // Not even a file that is no database.
    const auto other = test_support::freshFolder("dao-file-never-overwrites-text") / "database.mdb";
    // The statement's end closes the stream, so the text is in the file before createDatabase
    // looks at it.
    std::ofstream(other) << "not a database";
    EXPECT_EQ(createDatabase(ZARVO_SCHEMA_FILE, other), "");
    std::ifstream in(other);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "not a database");
}

TEST(DaoFile, StarterAirports) {
    const auto file = test_support::freshDatabase("dao-file-starter");
    Database db = Database::Open(file);
    Recordset rs = db.OpenRecordset(AllAirports, RecordsetType::Snapshot);
    int active = 0;
    int preferred = 0;
    int withCode = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        EXPECT_EQ(rs.field("IDA").text().size(), 4u);
        EXPECT_FALSE(rs.field("ville").text().empty());
        EXPECT_FALSE(rs.field("aéroport").text().empty());
        // The optional is tested here and not the number inside it, so a time zone of 0 would pass
        // as well; text that is no number would fail.
        EXPECT_TRUE(rs.field("timezone").number());
        // A Boolean adds as 0 or 1. The optional is dereferenced unchecked, so this relies on the
        // starter rows having a value in both flags.
        active += *rs.field("activé").boolean();
        preferred += *rs.field("préféré").boolean();
        withCode += !rs.field("codeforecast").isNull();
    }
    EXPECT_GE(active, 3);
    EXPECT_LE(active, 4);
    EXPECT_EQ(preferred, 1);
    EXPECT_GT(withCode, 0);
}

// ---- indexes: the day, month and date queries search rather than scan

std::vector<std::string> queryPlan(const std::filesystem::path& file, const std::string& jetSql) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Only the plan matters here, not what Format gives.
    sqlite3_create_function(
        raw, "Format", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_null(context); },
        nullptr, nullptr);
    // EXPLAIN QUERY PLAN makes SQLite describe how it would run the query without running it. The
    // program's text has to be translated first, since SQLite does not read # dates or the other
    // forms in it.
    const std::string text = "EXPLAIN QUERY PLAN " + dao::sql::translate(jetSql);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw, text.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw);
    std::vector<std::string> plan;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The fourth column of a plan row holds the description, such as SEARCH brize USING INDEX;
        // the ones before it are numbers.
        plan.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    return plan;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    // Puts the plan into one text, so a test can search it with a single find and print it whole
    // when the check fails.
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

bool scansBrize(const std::vector<std::string>& plan) {
    for (const auto& line : plan) {
        // A plan line starts with SCAN or SEARCH followed by a table name or alias, and SEARCH
        // lines pass. A scan of a covering index begins the same way as a scan of the table, so
        // the date list, whose expected plan is such a scan, is not checked with this function.
        if (line.starts_with("SCAN b") || line.starts_with("SCAN p") ||
            line.starts_with("SCAN brize")) {
            return true;
        }
    }
    return false;
}

TEST_F(DaoTest, QueriesSearchTheirIndexes) {
    // The day query must enter the index with both airport and date given. These comparisons use
    // SQLite's own wording, so a library that phrases its plans differently would fail them even
    // with the same plan.
    const auto day = queryPlan(file, dayQuery(2, "12/02/03"));
    EXPECT_NE(joined(day).find("SEARCH brize USING INDEX brize_jour (NumAéroport=? AND "
                               "daterelevé=?)"),
              std::string::npos)
        << joined(day);
    EXPECT_FALSE(scansBrize(day)) << joined(day);

    // Month and year are not stored columns but are worked out from the date, so the plan shows
    // them as <expr>. The three equalities must reach the index through the view.
    const auto month = queryPlan(file, monthQuery(2, 12, "2003"));
    EXPECT_NE(joined(month).find("SEARCH b USING INDEX brize_mois (NumAéroport=? AND <expr>=? AND "
                                 "<expr>=?)"),
              std::string::npos)
        << joined(month);
    EXPECT_FALSE(scansBrize(month)) << joined(month);
    // A temporary B-tree would mean that SQLite sorts the rows to group them by day. Its absence
    // shows that the index already delivers them in that order.
    EXPECT_EQ(joined(month).find("TEMP B-TREE FOR GROUP BY"), std::string::npos) << joined(month);

    // Every entry the list needs is in the index itself, so the table is not touched. The index is
    // in date order, which also spares a sort.
    const auto dates = queryPlan(file, DateList);
    EXPECT_EQ(dates, std::vector<std::string>{"SCAN brize USING COVERING INDEX brize_date"})
        << joined(dates);
}

// The date list reads one index entry per date, not one per row: after each date
// it seeks past that date's entries. That takes the DISTINCT reading of its
// grouping and the schema's statistics (many rows per date).
TEST_F(DaoTest, TheDateListSkipsFromOneDateToTheNext) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Plain EXPLAIN lists the steps of the compiled statement. The query plan used in the test
    // above is not fine enough here: it names the index scan but does not mention seeking.
    const std::string text = "EXPLAIN " + dao::sql::translate(DateList);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, text.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw);
    std::string opcodes;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The second column of each row is the opcode's name. SeekGT jumps to the first entry
        // greater than a given key, which is the step from one date to the next.
        opcodes += reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        opcodes += ' ';
    }
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    EXPECT_NE(opcodes.find("SeekGT"), std::string::npos) << opcodes;
}

} // namespace
