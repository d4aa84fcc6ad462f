/*
 * Pins down how the two query builders treat their inputs: dayQueryText throws a TypeMismatch
 * failure for a text that is no date, while monthlyQueryText reports a refused year or month
 * through an empty optional.
 */
#include "core/sources.h"

#include "platform/failure.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using test_support::failureOf;

TEST(DayQueryText, WritesTheChosenDateMonthFirst) {
    EXPECT_EQ(dayQueryText(3, "02/12/2003"),
              "select Brize.*, Format([HeureRelevé],'Short Time') AS HR from brize where "
              "numaéroport = 3 and daterelevé = #12/02/2003# order by Format([HeureRelevé],'Short "
              "Time')");
}

TEST(DayQueryText, ATextThatIsNoDateIsATypeMismatch) {
    for (const char* text : {"", "31/02/2003", "2003", "02/12/2003 or 1=1"}) {
        EXPECT_EQ(failureOf([&] { dayQueryText(3, text); }), failure_number::TypeMismatch) << text;
    }
}

TEST(MonthlyQueryText, OnlyNumbersGoIntoTheText) {
    // The optional is compared with the text directly, so an empty result fails here too.
    EXPECT_EQ(monthlyQueryText(2, 3, "2004"),
              "select [Heure de pointe selon brize].* from [Heure de pointe selon brize] where "
              "numaéroport = 2 and mois = 3 and annee=2004");
    EXPECT_EQ(monthlyQueryText(7, 0, "2005"),
              "select [Heure de pointe selon brize].* from [Heure de pointe selon brize] where "
              "numaéroport = 7 and mois = 0 and annee=2005")
        << "no month chosen asks for month 0";
    // One character that is no digit, even a leading blank or sign, empties the result.
    for (const char* year : {"", "2004 or 1=1", "2004;", " 2004", "20a4", "-2004"}) {
        EXPECT_FALSE(monthlyQueryText(2, 3, year).has_value()) << year;
    }
    // 13 and -1 lie just outside the months; 0 passes above.
    EXPECT_FALSE(monthlyQueryText(2, 13, "2004").has_value());
    EXPECT_FALSE(monthlyQueryText(2, -1, "2004").has_value());
}

} // namespace
