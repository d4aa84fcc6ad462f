#include "core/observation_row.h"

#include "core/metaf.h"
#include "platform/dao.h"
#include "platform/failure.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const UtcDate December2003{2003, 12, 2};
const std::string Gusty = "LFLL 021030Z 24012G25KT 200V260 4000 -RA BKN012 M02/M05 Q0998";
const std::string NoPressure = "LFLL 021100Z 18005KT 9999 FEW040 08/02";

using Row = std::map<std::string, dao::Value>;

const char* const Fields[] = {
    "NumAéroport", "lieu",          "daterelevé", "heurerelevé", "forcenoeuds", "orientationdegré",
    "forcerafale", "brizevariable", "secteur1",   "secteur2",    "visibilité",  "temps",
    "nuage",       "température",   "pression",   "METAF"};

class ObservationRowTest : public ::testing::Test {
protected:
    ObservationRowTest() : file(test_support::freshDatabase(test_support::currentTestName())) {}

    // One write through variables of the test's own, as the store paths pass theirs.
    Steps write(const FirstField& first, const MetafRecord& report, const std::string& metaf,
                bool temperatureRead = true) {
        Steps steps;
        steps.run([&] { database = dao::Database::Open(file); });
        writeObservation(steps, database, recordset, first, report, temperatureRead, metaf);
        EXPECT_FALSE(recordset.isOpen());
        database.Close();
        return steps;
    }

    std::vector<Row> rows() const {
        auto db = dao::Database::Open(file);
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
    dao::Database database;
    dao::Recordset recordset;
};

TEST_F(ObservationRowTest, AReceivedReportIsARowWithItsAirportNumber) {
    const MetafRecord report = DecodeMetaf(Gusty, December2003);
    EXPECT_FALSE(write(airportNumberField([] { return 2; }), report, Gusty + "\n").failed());
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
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
    EXPECT_FALSE(report.Weather.empty());
}

TEST_F(ObservationRowTest, ATypedLineIsARowWithItsPlace) {
    const MetafRecord report = DecodeMetaf(NoPressure, December2003);
    EXPECT_FALSE(write(placeField("Lyon - Saint-Exupéry"), report, NoPressure).failed());
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("lieu"), dao::Value("Lyon - Saint-Exupéry"));
    EXPECT_EQ(stored[0].at("NumAéroport"), dao::Value(0));
    EXPECT_TRUE(stored[0].at("pression").isNull()) << "no pressure group is no 0 hPa";
    EXPECT_EQ(stored[0].at("température"), dao::Value(8));
    EXPECT_EQ(stored[0].at("METAF"), dao::Value(NoPressure));
}

TEST_F(ObservationRowTest, AReportWithoutTemperatureStoresNullAndKeepsItsPressure) {
    const std::string line = "LFPG 181750Z 22013KT 9999 FEW016 Q1015";
    bool temperatureRead = true;
    const MetafRecord report = DecodeMetaf(line, December2003, temperatureRead);
    ASSERT_FALSE(temperatureRead);
    ASSERT_FALSE(write(airportNumberField([] { return 2; }), report, line, false).failed());

    const std::string freezing = "LFPG 181800Z 22013KT 9999 FEW016 00/M01 Q1014";
    const MetafRecord zero = DecodeMetaf(freezing, December2003, temperatureRead);
    ASSERT_TRUE(temperatureRead);
    ASSERT_FALSE(write(airportNumberField([] { return 2; }), zero, freezing, true).failed());

    const auto stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_TRUE(stored[0].at("température").isNull()) << "no temperature group is no 0 °C";
    EXPECT_EQ(stored[0].at("pression"), dao::Value(1015));
    EXPECT_EQ(stored[1].at("température"), dao::Value(0));
    EXPECT_EQ(stored[1].at("pression"), dao::Value(1014));
}

TEST_F(ObservationRowTest, AFailingFieldIsSkippedAndTheRowStoredAllTheSame) {
    const MetafRecord report = DecodeMetaf(NoPressure, December2003);
    const FirstField unknown = airportNumberField(
        []() -> std::int32_t { throw Failure(3024, "Could not find file 'x.mdb'."); });
    const Steps steps = write(unknown, report, NoPressure);
    ASSERT_TRUE(steps.failed());
    EXPECT_EQ(steps.lastFailure()->number(), 3024);
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].at("NumAéroport"), dao::Value(0));
    EXPECT_EQ(stored[0].at("forcenoeuds"), dao::Value(5));
}

TEST_F(ObservationRowTest, TheSameReportTwiceIsRefusedAsADuplicate) {
    const MetafRecord report = DecodeMetaf(Gusty, December2003);
    ASSERT_FALSE(write(airportNumberField([] { return 2; }), report, Gusty).failed());
    const Steps again = write(airportNumberField([] { return 2; }), report, Gusty);
    ASSERT_TRUE(again.failed());
    EXPECT_EQ(again.lastFailure()->number(), dao::failure_number::DuplicateKey);
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(ObservationRowTest, WithoutADatabaseEveryStepFailsAndNothingIsWritten) {
    const MetafRecord report = DecodeMetaf(Gusty, December2003);
    std::filesystem::remove(file);
    const Steps steps = write(airportNumberField([] { return 2; }), report, Gusty);
    ASSERT_TRUE(steps.failed());
    EXPECT_EQ(steps.lastFailure()->number(), dao::failure_number::ObjectClosed);
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
