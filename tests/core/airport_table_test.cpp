/*
 * Checks reading and writing the airport editor's flags, and adding an airport, against a database
 * that the fixture sets up for the running test. Tests change rows through raw SQL or the
 * functions under test, then compare the result with flags(), which reads the aéroports table on
 * its own through dao. Refusals are brought about with a missing file, a deleted row and a trigger
 * that aborts one update.
 */
#include "core/airport_table.h"

#include "core/airports.h"
#include "platform/failure.h"
#include "tests/support/database_trouble.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct Flags {
    bool active = false;
    bool preferred = false;
    bool operator==(const Flags&) const = default;
};

class AirportTableTest : public ::testing::Test {
protected:
    AirportTableTest()
        : database(test_support::freshDatabase("table-" + test_support::currentTestName())) {}

    // Reads the table without readEditorAirports, so that it can serve as the expected value for
    // it. A Null flag counts as false, and the map is ordered by station code.
    std::map<std::string, Flags> flags() const {
        std::map<std::string, Flags> byCode;
        auto db = dao::Database::Open(database);
        auto rows = db.OpenRecordset("aéroports", dao::RecordsetType::Snapshot);
        for (; !rows.isEOF(); rows.MoveNext()) {
            byCode[rows.field("IDA").text()] = {rows.field("activé").boolean().value_or(false),
                                                rows.field("préféré").boolean().value_or(false)};
        }
        return byCode;
    }

    // Every airport active or not as given, in the order the editor lists them.
    std::vector<AirportChoice> choices(const std::vector<std::string>& active) const {
        std::vector<AirportChoice> all;
        for (const auto& [code, flag] : flags()) {
            const bool on = std::find(active.begin(), active.end(), code) != active.end();
            all.push_back({AirportIndex(database, code), on});
        }
        return all;
    }

    std::filesystem::path database;
};

TEST_F(AirportTableTest, TheEditorReadsEveryAirportInCityOrderANullFlagFalse) {
    test_support::executeSql(database, "UPDATE aéroports SET activé = NULL WHERE IDA = 'LFPG'");
    const auto airports = readEditorAirports(database);
    ASSERT_EQ(airports.size(), 11u);
    EXPECT_EQ(airports.front().item, "Bordeaux - Mérignac");
    EXPECT_EQ(airports.back().item, "Toulon - Hyères Le Palyvestre");
    // The editor's rows carry the airport's number and not its code, so the two readings meet
    // through AirportIndex. A number missing from the map makes at() throw, which fails the test.
    std::map<std::int32_t, Flags> read;
    for (const auto& airport : airports) {
        read[airport.idx] = {airport.active, airport.preferred};
    }
    for (const auto& [code, flag] : flags()) {
        EXPECT_EQ(read.at(AirportIndex(database, code)), flag) << code;
    }
    EXPECT_THROW(readEditorAirports(database.parent_path() / "missing.mdb"), Failure);
}

TEST_F(AirportTableTest, TheChoicesAreWrittenToEveryRowWithOnePreferred) {
    const std::string brest = std::to_string(AirportIndex(database, "LFRB"));
    // Built before the delete, while LFPG still has a number. The list therefore holds eleven
    // choices when only ten rows are left to take them.
    auto chosen = choices({"LFRB", "LFMN"});
    test_support::executeSql(database, "DELETE FROM aéroports WHERE IDA = 'LFPG'");
    writeAirportChoices(database, chosen, brest); // Paris's row is gone: skipped
    const auto after = flags();
    EXPECT_EQ(after.count("LFPG"), 0u);
    for (const auto& [code, flag] : after) {
        EXPECT_EQ(flag.active, code == "LFRB" || code == "LFMN") << code;
        EXPECT_EQ(flag.preferred, code == "LFRB") << code;
    }
    // The preferred airport is passed as its number in text form. No row has the number 0, so this
    // second write must clear the mark that the first one set on LFRB.
    writeAirportChoices(database, chosen, "0");
    for (const auto& [code, flag] : flags()) {
        EXPECT_FALSE(flag.preferred) << code;
    }
}

// Toulon comes last in city order: its refused update takes every row with it.
TEST_F(AirportTableTest, TheChoicesAreWrittenToEveryRowOrNone) {
    test_support::executeSql(database,
                             "CREATE TRIGGER keep_toulon BEFORE UPDATE ON aéroports "
                             "WHEN NEW.IDA = 'LFTH' BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // Choosing LFTH alone would switch off the starter airports that are now active. If updates
    // made before the refused one stayed in the file, the comparison with this copy would show
    // them.
    const auto before = flags();
    EXPECT_THROW(writeAirportChoices(database, choices({"LFTH"}), "0"), Failure);
    EXPECT_EQ(flags(), before);
}

TEST_F(AirportTableTest, TheAdditionKnowsTheCodesInUseAndAppendsAnActiveAirport) {
    EXPECT_EQ(airportRecordCount(database), 11) << "the dynaset's count right after opening";
    {
        AirportAddition addition(database);
        EXPECT_TRUE(addition.codeInUse("LFLL"));
        EXPECT_FALSE(addition.codeInUse("LFBO"));
        // The quote must be taken as part of the code: the answer is a plain no, not a failure of
        // the search.
        EXPECT_FALSE(addition.codeInUse("LF'LL"));
        addition.add({"LFBO", "Blagnac", "+1", "Toulouse"});
    }
    const auto airports = readEditorAirports(database);
    const auto toulouse = std::find_if(airports.begin(), airports.end(), [](const auto& airport) {
        return airport.item == "Toulouse - Blagnac";
    });
    ASSERT_NE(toulouse, airports.end());
    EXPECT_TRUE(toulouse->active);
    EXPECT_FALSE(toulouse->preferred);
    EXPECT_EQ(airportCodeOf(database, toulouse->idx), "LFBO");
}

TEST_F(AirportTableTest, AnAdditionWithoutItsFileKnowsNoCodeAndAddsNothing) {
    // Construction and codeInUse pass without the file; the failure comes out of add() only. It is
    // caught by hand because its number is checked, not just its type.
    AirportAddition addition(database.parent_path() / "missing.mdb");
    EXPECT_FALSE(addition.codeInUse("LFLL"));
    try {
        addition.add({"LFBO", "Blagnac", "+1", "Toulouse"});
        ADD_FAILURE() << "added without a file";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), dao::failure_number::FileNotFound);
    }
    EXPECT_THROW(airportRecordCount(database.parent_path() / "missing.mdb"), Failure);
}

} // namespace
