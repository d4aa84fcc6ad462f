/*
 * Stores known rows for March 2004, builds the monthly query for one airport and reads it back as
 * one row per day. The fixture names its database after the running test.
 */
#include "core/month_rows.h"

#include "core/airports.h"
#include "core/sources.h"
#include "platform/failure.h"
#include "tests/support/received_rows.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

class MonthRowsTest : public ::testing::Test {
protected:
    MonthRowsTest()
        : database(test_support::freshDatabase("month-" + test_support::currentTestName())) {}

    std::filesystem::path database;
};

TEST_F(MonthRowsTest, TheMonthlyQueryReadsTheDaysOfOneAirportMonth) {
    test_support::storeMarch2004(database);
    const auto text = monthlyQueryText(AirportIndex(database, "LFLL"), 3, "2004");
    ASSERT_TRUE(text.has_value());
    const auto rows = readMonth(database, *text);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].day, 2);
    EXPECT_EQ(rows[0].brizemoyen, 17.5);
    EXPECT_EQ(rows[0].brizemaxi, 25);
    EXPECT_EQ(rows[0].heuredepointe, "14:30:00");
    EXPECT_EQ(rows[0].Orientation, "220");
    EXPECT_EQ(rows[0].pmini, 1013);
    EXPECT_EQ(rows[1].day, 3);
    // A day without readings has no value here; a 0 would pass for a real temperature or pressure.
    EXPECT_FALSE(rows[1].tempmoyen.has_value());
    EXPECT_FALSE(rows[1].pmoyen.has_value());
    EXPECT_EQ(rows[2].day, 5);
    EXPECT_EQ(rows[2].tempmoyen, 9);

    // The query text is valid, so the missing database is what makes readMonth throw.
    EXPECT_THROW(readMonth(database.parent_path() / "missing.mdb", *text), Failure);
}

} // namespace
