/*
 * Checks how a decoded report becomes a row of the brize table. Each test decodes a line, passes
 * the record to the fixture's write, which opens the database, calls writeObservation and closes
 * it again, and then reads the table through a separate connection. Failures do not reach the test
 * as exceptions: they are collected in Steps, which is returned beside the inserted flag, so a
 * test can tell a row stored with a field missing from a row not stored at all.
 */
#include "core/observation_row.h"

#include "core/metaf.h"
#include "platform/dao.h"
#include "platform/failure.h"
#include "tests/support/database_trouble.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The same day as in the two reports below, so both are dated 02/12/2003.
const UtcDate December2003{2003, 12, 2};
// Fills nearly every column: gust, sector, weather and cloud, with a temperature below zero and a
// pressure with a leading 0.
const std::string Gusty = "LFLL 021030Z 24012G25KT 200V260 4000 -RA BKN012 M02/M05 Q0998";
const std::string NoPressure = "LFLL 021100Z 18005KT 9999 FEW040 08/02";

using Row = std::map<std::string, dao::Value>;

// The columns that rows() copies. Rows are compared as whole maps, so a column added here also
// needs an entry in the expected row below.
const char* const Fields[] = {
    "NumAéroport", "lieu",          "daterelevé", "heurerelevé", "forcenoeuds", "orientationdegré",
    "forcerafale", "brizevariable", "secteur1",   "secteur2",    "visibilité",  "temps",
    "nuage",       "température",   "pression",   "METAF"};

class ObservationRowTest : public ::testing::Test {
protected:
    ObservationRowTest() : file(test_support::freshDatabase(test_support::currentTestName())) {}

    // Both parts are needed, since steps can hold a failure while inserted is true: a field may
    // fail and the row still be stored.
    struct Written {
        Steps steps;
        bool inserted = false;
    };

    // One write through variables of the test's own, as the store paths pass theirs.
    Written write(const FirstField& first, const MetafRecord& report, const std::string& metaf,
                  bool temperatureRead = true) {
        Written written;
        // Opening is a step of its own, so a failure is recorded and writeObservation is still
        // called, then with a database that is not open.
        written.steps.run([&] { database = dao::Database::Open(file); });
        written.inserted = writeObservation(written.steps, database, recordset, first, report,
                                            temperatureRead, metaf);
        // Holds for every write in these tests, the failing ones included: the recordset must not
        // stay open.
        EXPECT_FALSE(recordset.isOpen());
        database.Close();
        return written;
    }

    std::vector<Row> rows() const {
        auto db = dao::Database::Open(file);
        // Ordered by time of report, so a test with two rows can index them: 17:50 comes before
        // 18:00.
        auto set = db.OpenRecordset("select * from brize order by heurerelevé",
                                    dao::RecordsetType::Snapshot);
        std::vector<Row> found;
        for (; !set.isEOF(); set.MoveNext()) {
            Row row;
            for (const char* name : Fields) {
                row[name] = set.field(name);
            }
            found.push_back(row);
        }
        return found;
    }

    std::filesystem::path file;
    // A test that writes twice uses this pair again, so a write has to leave both fit for the next
    // one, even after a failure.
    dao::Database database;
    dao::Recordset recordset;
};

TEST_F(ObservationRowTest, AReceivedReportIsARowWithItsAirportNumber) {
    const MetafRecord report = DecodeMetaf(Gusty, December2003);
    // The line feed is added only to the stored text, not to the decoded line, to show that the
    // METAF column keeps the text exactly as it was passed.
    const Written written = write(airportNumberField([] { return 2; }), report, Gusty + "\n");
    EXPECT_TRUE(written.inserted);
    EXPECT_FALSE(written.steps.failed());
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    // The record's values as they are stored: 24012G25KT gives 12, "240" as text and 25, M02 gives
    // -2 and Q0998 gives 998.
    const Row expected = {
        {"NumAéroport", 2},
        {"lieu", ""}, // the column's default
        {"daterelevé", dao::Date{2003, 12, 2}},
        {"heurerelevé", dao::Time{10, 30, 0}},
        {"forcenoeuds", 12},
        {"orientationdegré", "240"},
        {"forcerafale", 25},
        {"brizevariable", false},
        {"secteur1", 200},
        {"secteur2", 260},
        {"visibilité", report.Visibility},
        {"temps", report.Weather},
        {"nuage", report.Clouds},
        {"température", -2},
        {"pression", 998},
        {"METAF", Gusty + "\n"},
    };
    EXPECT_EQ(stored[0], expected);
    // Without this, an empty weather text on both sides would satisfy the comparison above.
    EXPECT_FALSE(report.Weather.empty());
}

TEST_F(ObservationRowTest, ATypedLineIsARowWithItsPlace) {
    const MetafRecord report = DecodeMetaf(NoPressure, December2003);
    EXPECT_TRUE(write(placeField("Lyon - Saint-Exupéry"), report, NoPressure).inserted);
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("lieu"), dao::Value("Lyon - Saint-Exupéry"));
    // Only one of the two identifying columns is written per row; with a place given, the airport
    // number stays 0.
    EXPECT_EQ(stored[0].at("NumAéroport"), dao::Value(0));
    EXPECT_TRUE(stored[0].at("pression").isNull()) << "no pressure group is no 0 hPa";
    EXPECT_EQ(stored[0].at("température"), dao::Value(8));
    EXPECT_EQ(stored[0].at("METAF"), dao::Value(NoPressure));
}

TEST_F(ObservationRowTest, AFailingFieldIsSkippedAndTheRowStoredAllTheSame) {
    // Takes away a column in the middle of the row, so there are fields to set both before and
    // after the failing one.
    test_support::executeSql(file, "ALTER TABLE brize DROP COLUMN temps");
    const MetafRecord report = DecodeMetaf(Gusty, December2003);
    const Written written = write(airportNumberField([] { return 2; }), report, Gusty);
    EXPECT_TRUE(written.inserted);
    ASSERT_TRUE(written.steps.failed()) << "the failure is remembered for the caller";
    EXPECT_EQ(written.steps.lastFailure()->number(), dao::failure_number::FieldNotFound);
    auto db = dao::Database::Open(file);
    // Reads the table directly, because rows() also asks for the column that was just dropped.
    auto set = db.OpenRecordset("brize", dao::RecordsetType::Snapshot);
    ASSERT_EQ(set.RecordCount(), 1);
    EXPECT_EQ(set.field("nuage"), dao::Value(report.Clouds)) << "the next field was set";
    EXPECT_EQ(set.field("METAF"), dao::Value(Gusty));
}

TEST_F(ObservationRowTest, AReportWithoutReadableDateOrTimeStoresNoRow) {
    // The decoder passes on days and hours that do not exist, and the column types refuse them.
    // Day 32 is ahead of the 2nd and becomes 32/11/2003; day 31 read on 5 March becomes
    // 31/02/2003. In the first case the time 25:99 is unreadable too, but the date is the one
    // reported.
    const struct {
        std::string line;
        UtcDate today;
        std::string description;
    } cases[] = {
        // A day ahead of today's is last month's.
        {"LFPG 322599Z 22013KT 9999 FEW016 22/06 Q1015", December2003,
         "Data type conversion error: '32/11/2003' cannot be stored in field 'daterelevé' (DATE)."},
        {"LFPG 312330Z 22013KT 9999 FEW016 22/06 Q1015",
         {2003, 3, 5},
         "Data type conversion error: '31/02/2003' cannot be stored in field 'daterelevé' (DATE)."},
        // Two blanks: an empty time group.
        {"LFPG  021030Z 22013KT", December2003,
         "Data type conversion error: '/12/2003' cannot be stored in field 'daterelevé' (DATE)."},
        {"LFPG 022460Z 22013KT 9999 FEW016 22/06 Q1015", December2003,
         "Data type conversion error: '24:60' cannot be stored in field 'heurerelevé' (TIME)."},
        {"LFPG 02..30Z 22013KT 9999 FEW016 22/06 Q1015", December2003,
         "Data type conversion error: '' cannot be stored in field 'heurerelevé' (TIME)."},
    };
    for (const auto& c : cases) {
        const MetafRecord report = DecodeMetaf(c.line, c.today);
        // The check made before any write has to give the same failure as the write itself, so
        // both are compared with one description.
        const auto unreadable = unreadableDateTime(report);
        ASSERT_TRUE(unreadable.has_value()) << c.line;
        EXPECT_EQ(unreadable->number(), dao::failure_number::ConversionFailed) << c.line;
        EXPECT_EQ(unreadable->description(), c.description) << c.line;

        const Written written = write(airportNumberField([] { return 2; }), report, c.line);
        EXPECT_FALSE(written.inserted) << c.line;
        ASSERT_TRUE(written.steps.failed()) << c.line;
        EXPECT_EQ(written.steps.lastFailure()->description(), c.description) << c.line;
    }
    EXPECT_TRUE(rows().empty());

    // What the columns read is an observation.
    // 29/02 of a leap year, read on the 1st of March.
    for (const char* line : {"LFPG 010000Z", "LFPG 292359Z"}) {
        EXPECT_FALSE(unreadableDateTime(DecodeMetaf(line, {2004, 3, 1}))) << line;
    }
}

TEST_F(ObservationRowTest, AReportWithoutTemperatureStoresNullAndKeepsItsPressure) {
    const std::string line = "LFPG 181750Z 22013KT 9999 FEW016 Q1015";
    bool temperatureRead = true;
    const MetafRecord report = DecodeMetaf(line, December2003, temperatureRead);
    ASSERT_FALSE(temperatureRead);
    // The flag is passed on by hand, since the record holds 0 both for no temperature and for a
    // real 0. writeObservation needs it to choose between null and the number.
    ASSERT_TRUE(write(airportNumberField([] { return 2; }), report, line, false).inserted);

    // The opposite case, a real reading of 0, ten minutes later so that the two rows have a fixed
    // order.
    const std::string freezing = "LFPG 181800Z 22013KT 9999 FEW016 00/M01 Q1014";
    const MetafRecord zero = DecodeMetaf(freezing, December2003, temperatureRead);
    ASSERT_TRUE(temperatureRead);
    ASSERT_TRUE(write(airportNumberField([] { return 2; }), zero, freezing, true).inserted);

    const auto stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored[0].at("température").isNull()) << "no temperature group is no 0 °C";
    EXPECT_EQ(stored[0].at("pression"), dao::Value(1015));
    EXPECT_EQ(stored[1].at("température"), dao::Value(0));
    EXPECT_EQ(stored[1].at("pression"), dao::Value(1014));
}

TEST_F(ObservationRowTest, ALookupThatFailsStoresNoRow) {
    const MetafRecord report = DecodeMetaf(NoPressure, December2003);
    // The lookup throws only when it is called, which must happen inside write, where Steps
    // catches it. If it ran while the field was being made, the exception would end the test here.
    const FirstField unknown = airportNumberField(
        []() -> std::int32_t { throw Failure(3024, "Could not find file 'x.mdb'."); });
    const Written written = write(unknown, report, NoPressure);
    EXPECT_FALSE(written.inserted);
    ASSERT_TRUE(written.steps.failed());
    EXPECT_EQ(written.steps.lastFailure()->number(), 3024);
    EXPECT_TRUE(rows().empty()) << "a row of airport 0 would hide the report for good";
}

TEST_F(ObservationRowTest, TheSameReportTwiceIsRefusedAsADuplicate) {
    const MetafRecord report = DecodeMetaf(Gusty, December2003);
    ASSERT_TRUE(write(airportNumberField([] { return 2; }), report, Gusty).inserted);
    // The same airport, date and time again, after the first write has closed its database. The
    // refusal therefore comes from the stored row, and that row must survive it.
    const Written again = write(airportNumberField([] { return 2; }), report, Gusty);
    EXPECT_FALSE(again.inserted);
    ASSERT_TRUE(again.steps.failed());
    EXPECT_EQ(again.steps.lastFailure()->number(), dao::failure_number::DuplicateKey);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(ObservationRowTest, WithoutADatabaseEveryStepFailsAndNothingIsWritten) {
    const MetafRecord report = DecodeMetaf(Gusty, December2003);
    // The fixture has already created the database, so it is removed again to make the opening
    // fail.
    std::filesystem::remove(file);
    const Written written = write(airportNumberField([] { return 2; }), report, Gusty);
    EXPECT_FALSE(written.inserted);
    ASSERT_TRUE(written.steps.failed());
    // The opening fails first, but the steps after it fail as well on the closed database, and the
    // last failure is the one that is kept here.
    EXPECT_EQ(written.steps.lastFailure()->number(), dao::failure_number::ObjectClosed);
    // A failed opening must not leave a new, empty database behind.
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
